#!/usr/bin/env bash
# Installs what is missing, builds Tessarin and starts it with the shipped category directories.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARIN_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target tessarin
TESSARIN_DATA="$PWD/data" exec build/app/tessarin
