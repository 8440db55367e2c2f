#!/usr/bin/env bash
# Installs the Debian packages that are missing:
#   bash tools/deps.sh play   what building and playing a scene needs
#   bash tools/deps.sh        that, and what the tests, the benchmark and CI need
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libpng-dev zlib1g-dev libfreetype-dev libx11-dev
  libegl-mesa0 libgl1-mesa-dri
)
if [ "${1:-all}" != play ]; then
  packages+=(
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xdotool openbox weston libxfixes-dev
    clang libclang-rt-14-dev clang-format
  )
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
