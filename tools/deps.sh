#!/usr/bin/env bash
# Installs the Debian packages Tessarin needs to build, test and run, when they are missing.
set -euo pipefail

packages=(cmake g++ make ninja-build qt6-base-dev libgtest-dev libbenchmark-dev clang clang-format
          clang-tidy libclang-rt-dev qt6-qpa-plugins xdg-utils desktop-file-utils python3 wordnet-base
          festlex-cmu dpkg-dev lintian appstream man-db
          xvfb dbus-daemon at-spi2-core python3-pyatspi)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
