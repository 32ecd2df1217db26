#!/usr/bin/env bash
# Installs every Debian package needed to build, run and test Tarvex and Ombrel.
# Idempotent: when every package is already present it installs nothing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  googletest libgtest-dev libgmock-dev clang libclang-rt-14-dev clang-format
  qt6-base-dev qt6-svg-dev qt6-5compat-dev libxkbcommon-dev
  xvfb xauth x11-apps imagemagick poppler-utils
  fonts-dejavu-core fonts-liberation2 fonts-urw-base35
  bodr python3-periodictable
  valgrind hyperfine
  libzip-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q "${missing[@]}"
