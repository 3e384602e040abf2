#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those still missing.
set -euo pipefail
packages=(build-essential cmake pkg-config libsdl2-dev libsdl2-mixer-dev libgl-dev
          libglu1-mesa-dev libgl1-mesa-dri librsvg2-dev libcairo2-dev libfreetype-dev
          fonts-dejavu-core fonts-dejavu-extra xdg-utils libebur128-dev zlib1g-dev)
if [ "${1:-}" = "--tests" ]; then
    packages+=(xvfb xauth x11-utils xdotool imagemagick libgtest-dev libgmock-dev
               libbenchmark-dev clang libclang-rt-14-dev clang-format sox python3-pil)
fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" \
        || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo_cmd=""
    [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
    $sudo_cmd apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
fi
