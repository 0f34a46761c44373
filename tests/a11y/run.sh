#!/usr/bin/env bash
# run.sh PROBE [DICT]: the AT-SPI walk of the editor (and of the category editor DICT) on a
# private X server, in a session bus of its own with the accessibility bus.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
probe="$1"
dict="${2:-}"

# The bindings are Debian's, for the system's Python (not one a user put first on PATH).
python=python3
[ -x /usr/bin/python3 ] && python=/usr/bin/python3

missing=""
command -v Xvfb >/dev/null || missing+=" Xvfb (xvfb)"
command -v dbus-run-session >/dev/null || missing+=" dbus-run-session (dbus-bin)"
[ -x /usr/libexec/at-spi-bus-launcher ] || [ -x /usr/lib/at-spi2-core/at-spi-bus-launcher ] ||
  missing+=" at-spi-bus-launcher (at-spi2-core)"
"$python" -c "import pyatspi" 2>/dev/null || missing+=" the AT-SPI Python bindings (python3-pyatspi)"
if [ -n "$missing" ]; then
  if [ -n "${TESSARIN_REQUIRE_A11Y:-}" ]; then
    echo "FAILED: the accessibility walk needs:$missing (tools/deps.sh installs them)" >&2
    exit 1
  fi
  echo "SKIPPED: the accessibility walk needs:$missing"
  exit 0
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# A display of its own: Xvfb picks a free number and tells it on a pipe.
exec 5> >(cat >"$work/display")
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
if [ ! -s "$work/display" ]; then
  echo "FAILED: Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")"
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
unset WAYLAND_DISPLAY
timeout 200 dbus-run-session -- "$python" "$here/walk.py" "$probe" "$dict"
