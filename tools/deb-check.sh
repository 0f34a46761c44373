#!/usr/bin/env bash
# Installs a built package on a fresh Debian 12 and runs it there:
#   tools/deb-check.sh PACKAGE.deb [ROOT]
# Makes a minimal Debian 12 with debootstrap (from the first mirror of this machine's apt
# sources) in a temporary folder, or uses ROOT when that already holds one (it is then
# changed: the package stays installed). In it, `apt-get install ./PACKAGE.deb` installs the
# package with its dependencies; then, from /, `tessarin-cats list GEN1` must list the
# shipped categories from the installed data, and the programs must answer --version and
# start Qt (offscreen). Needs root, debootstrap and the network; it is not part of ctest.
set -euo pipefail

deb="$(realpath "${1:?usage: tools/deb-check.sh PACKAGE.deb [ROOT]}")"
root="${2:-}"
[ "$(id -u)" -eq 0 ] || { echo "deb-check: needs root (debootstrap and chroot)" >&2; exit 2; }

cleanup=()
on_exit() {
  for ((i = ${#cleanup[@]} - 1; i >= 0; i--)); do eval "${cleanup[i]}" || true; done
}
trap on_exit EXIT

if [ -z "$root" ]; then
  root="$(mktemp -d /var/tmp/tessarin-deb-check.XXXXXX)"
  cleanup+=("rm -rf --one-file-system '$root'")
fi
if [ ! -x "$root/usr/bin/apt-get" ]; then
  mirror="$(awk '/^URIs:/ { print $2; exit }' /etc/apt/sources.list.d/*.sources 2>/dev/null || true)"
  [ -n "$mirror" ] || mirror="$(awk '$1 == "deb" { print $2; exit }' /etc/apt/sources.list)"
  echo "== debootstrap bookworm into $root from $mirror"
  debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.log" 2>&1 ||
    { tail -20 "$root.log"; exit 1; }
  rm -f "$root.log"
fi

mount -t proc proc "$root/proc"
cleanup+=("umount '$root/proc'")
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/"
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root "$@"; }

echo "== apt-get install ./$(basename "$deb")"
log="$root/tmp/deb-check.log"
if ! { in_root apt-get update -qq &&
       in_root sh -c "cd /tmp && DEBIAN_FRONTEND=noninteractive apt-get install -y ./$(basename "$deb")"
     } >"$log" 2>&1; then
  tail -30 "$log"
  exit 1
fi
grep -E "^(Setting up|Unpacking) tessarin" "$log" || true

echo "== from /: tessarin-cats list GEN1"
listed="$(in_root sh -c 'cd / && tessarin-cats list GEN1')"
# As many categories as the source tree's GEN1 index names, the first of them first.
index="$(dirname "$0")/../data/categories/GEN1/CATEGORY.NDX"
expected="$(tr '|' '\n' < "$index" | grep -c .)"
echo "$listed" | head -3
echo "... $(echo "$listed" | wc -l) categories, $expected in the shipped index"
[ "$(echo "$listed" | wc -l)" -eq "$expected" ] ||
  { echo "deb-check: not the shipped categories" >&2; exit 1; }

echo "== --version, and the editor's Qt start (offscreen) up to its usage error"
in_root tessarin --version
in_root tessarin-cats --version
set +e
in_root env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=/tmp tessarin --no-such-option 2>/dev/null
status=$?
set -e
[ "$status" -eq 2 ] || { echo "deb-check: tessarin did not start Qt (status $status)" >&2; exit 1; }
echo "deb-check: $(basename "$deb") installs and runs on a fresh Debian 12"
