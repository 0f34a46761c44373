#!/usr/bin/env bash
# tools/gallery.sh OUTDIR [SCALE]: builds the gallery program and writes a PNG of every dialog
# (dialog-NAME.png) and every message box (box-NN-NAME.png) of Tessarin into OUTDIR, rendered
# offscreen on a 1920x1080 desktop at scale SCALE (default 1; 2 draws them as on a HiDPI
# screen). Dialogs hold sample contents at their widest (long category names and words); boxes
# hold every text of the catalog in tools/gallery/Gallery.cpp. A strip above each picture stands
# for the title bar and shows the caption as wide as the window leaves room for it.
set -euo pipefail
if [ $# -lt 1 ] || [ $# -gt 2 ] || [ "${1#-}" != "$1" ]; then
  echo "usage: $0 OUTDIR [SCALE]" >&2
  exit 2
fi
out=$(realpath -m "$1")
scale=${2:-1}
case "$scale" in ''|*[!0-9.]*) echo "$0: SCALE must be a number" >&2; exit 2 ;; esac
cd "$(dirname "$0")/.."
tools/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target tessarin-gallery
screen=$(mktemp --suffix=.json)
trap 'rm -f "$screen"' EXIT
width=$(awk -v s="$scale" 'BEGIN { printf "%d", 1920 * s }')
height=$(awk -v s="$scale" 'BEGIN { printf "%d", 1080 * s }')
printf '{"screens": [{"name": "Gallery", "x": 0, "y": 0, "width": %s, "height": %s, "logicalDpi": 96, "logicalBpi": 96, "dpr": 1}]}\n' \
  "$width" "$height" >"$screen"
QT_QPA_PLATFORM="offscreen:configfile=$screen" QT_SCALE_FACTOR="$scale" \
  build/tools/gallery/tessarin-gallery "$out"
echo "$(ls "$out"/*.png | wc -l) pictures in $out"
