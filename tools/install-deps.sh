#!/usr/bin/env bash
# Installs the Debian packages the client and its tests need (only the
# missing ones). Runs apt-get as root, or through sudo when available.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libepoxy-dev libgl1-mesa-dri
  libfontconfig-dev fonts-dejavu-core  # fonts generated from installed typefaces
  libopenal1 libopenal-dev libvorbis-dev libsdl2-mixer-dev  # sound: OpenAL is loaded at run time
  libcurl4-openssl-dev ca-certificates openssl curl  # URL downloads; the TLS test server and the benchmark
  libgtest-dev libgmock-dev libbenchmark-dev tcl-dev
  libzip-dev zlib1g-dev libassimp-dev
  libenet-dev libsodium-dev
  libsqlite3-dev  # the server's account file
  clang libclang-rt-14-dev lld
  xvfb xauth
  xdotool  # the picking tests move the pointer over the window
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  as_root=(sudo)
fi
echo "installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
