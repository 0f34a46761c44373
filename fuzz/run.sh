#!/usr/bin/env bash
# Builds the fuzz targets (the category parsers, check's scans against the loaders, the path
# mapping, the sentence words and record) with clang and runs each for a fixed number of runs
# (FUZZ_RUNS, 20000 by default) from the seed corpus. Arguments are passed to every target as
# libFuzzer options and come after the defaults, so they override them: for a long run,
#   fuzz/run.sh -runs=10000000
#   fuzz/run.sh -max_total_time=3600
# FUZZ_TARGETS names the targets to run (all by default). Exits non-zero on the first crash
# or broken limit.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
runs=${FUZZ_RUNS:-20000}
all=(fuzz_category_index fuzz_category_file fuzz_word_index fuzz_check_reader fuzz_paths fuzz_sentence)
all+=(fuzz_text_file fuzz_word_index_scan)
read -r -a targets <<< "${FUZZ_TARGETS:-${all[*]}}"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DTESSARIN_FUZZ=ON -DTESSARIN_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
cmake --build "$build" -j"${FUZZ_JOBS:-4}" --target "${targets[@]}"

for target in "${targets[@]}"; do
  corpus="$build/fuzz-corpus/${target#fuzz_}"
  mkdir -p "$corpus"
  cp -n "$root/fuzz/corpus/${target#fuzz_}"/* "$corpus"/ 2>/dev/null || true
  echo "== $target"
  # Crash inputs go to the build directory, not the current one.
  "$build/fuzz/$target" -runs="$runs" -max_len=8192 -timeout=10 \
    -artifact_prefix="$build/fuzz-artifacts-" "$@" "$corpus"
done
