#!/usr/bin/env bash
# Installs what is missing, builds Tessarin's three programs (the editor, tessarin-dict and
# tessarin-cats) and starts the editor with the shipped category directories.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARIN_TESTS=OFF >/dev/null
# All three programs: Edit Categories starts tessarin-dict from beside the editor.
cmake --build build -j"$(nproc)" --target tessarin tessarin-dict tessarin-cats
TESSARIN_DATA="$PWD/data" exec build/app/tessarin
