#!/usr/bin/env bash
# Installs the Debian packages the project needs: only those dpkg says are missing.
# One list for building, running, testing, benchmarking and generating the resource bundle
# (xfonts-base: the X fonts the native alerts are drawn with; without them no alert can show).
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config clang clang-format libclang-rt-14-dev
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libepoxy-dev libegl-dev libgles-dev libgl-dev libopengl-dev
  libpng-dev libfreetype-dev libcurl4-openssl-dev libminizip-dev
  rapidjson-dev nlohmann-json3-dev libtinyxml2-dev zlib1g-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev librsvg2-dev
  libgl1-mesa-dri libegl-mesa0 libegl1 libgles2 libx11-dev xvfb xauth xfonts-base
  fonts-dejavu-core fonts-noto-core fonts-noto-cjk fonts-inter fonts-comfortaa
  librsvg2-bin espeak-ng lame sox libsox-fmt-mp3 openssl zip unzip python3 curl xdg-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
