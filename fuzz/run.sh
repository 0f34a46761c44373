#!/usr/bin/env bash
# Builds the fuzz targets (the category parsers, the sentence words and record) with clang
# and runs each for a fixed number of runs (FUZZ_RUNS, 20000 by default) from the seed
# corpus. Exits non-zero on the first crash or broken limit.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
runs=${FUZZ_RUNS:-20000}
targets=(fuzz_category_index fuzz_category_file fuzz_word_index fuzz_sentence)
targets+=(fuzz_text_file)

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DTESSARIN_FUZZ=ON -DTESSARIN_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"

for target in "${targets[@]}"; do
  corpus="$build/fuzz-corpus/${target#fuzz_}"
  mkdir -p "$corpus"
  cp -n "$root/fuzz/corpus/${target#fuzz_}"/* "$corpus"/ 2>/dev/null || true
  echo "== $target: $runs runs"
  "$build/fuzz/$target" -runs="$runs" -max_len=8192 -timeout=10 "$corpus"
done
