#!/usr/bin/env bash
# Installs the Debian packages that building, testing and the content need.
# Only packages that are missing are installed; apt-get runs through sudo when we are not root.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-mixer-dev libfreetype-dev libfontconfig-dev
  libjpeg62-turbo-dev libpng-dev zlib1g-dev libsqlite3-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev libpixman-1-dev libxxhash-dev
  fonts-dejavu-core fonts-dejavu-extra fonts-liberation2
  espeak-ng sox lame fonts-noto-color-emoji python3 python3-pil
  unicode-cldr-core unicode-data
  libespeak-ng1 libsox-fmt-mp3
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
