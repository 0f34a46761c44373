#!/usr/bin/env bash
# Installs what is missing, builds Tessarin and runs the whole test suite twice: once as it
# ships and once under AddressSanitizer and UndefinedBehaviorSanitizer; builds it with clang
# too, with the Ninja generator so that both generators are kept building; then runs each fuzz
# target for a short, fixed number of inputs. The gcc and clang builds fail on any compiler
# warning, every C++ file must be laid out as .clang-format has it, and clang-tidy (the checks
# of .clang-tidy) must find nothing in the sources the gcc build compiles and in the fuzz targets.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
jobs="$(nproc)"
export QT_QPA_PLATFORM=offscreen
# The accessibility walk runs here whatever the machine: what it needs is installed above, and
# a missing piece fails the run rather than skipping the walk.
export TESSARIN_REQUIRE_A11Y=1

echo "== layout: every C++ file as .clang-format lays it out"
git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

echo "== build and test"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARIN_TESTS=ON -DTESSARIN_BENCH=ON \
  -DTESSARIN_WERROR=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build -j"$jobs" --output-on-failure

echo "== clang-tidy over the sources of the gcc build"
tools/tidy.sh build "$jobs"

echo "== build with clang and Ninja, without warnings"
cmake -S . -B build-clang-ninja -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DTESSARIN_TESTS=ON -DTESSARIN_WERROR=ON >/dev/null
cmake --build build-clang-ninja -j"$jobs"

echo "== build and test under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTESSARIN_TESTS=ON -DTESSARIN_SANITIZE=ON >/dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" \
LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  ctest --test-dir build-asan -j"$jobs" --output-on-failure

if [ -x fuzz/run.sh ]; then
  echo "== fuzz targets, short runs"
  fuzz/run.sh
  echo "== clang-tidy over the fuzz targets (only the fuzz build compiles them)"
  tools/tidy.sh "${FUZZ_BUILD_DIR:-build-fuzz}" "$jobs" fuzz
fi
