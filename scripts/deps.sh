#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing Tamblerox need.
# Idempotent: quick when everything is present; runs apt-get update only when something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git python3   # python3 runs the asset generators
  clang libclang-rt-14-dev                 # libFuzzer targets and sanitizers
  libsdl2-dev libepoxy-dev libglm-dev libbullet-dev libsqlite3-dev nlohmann-json3-dev
  libstb-dev libfreetype-dev
  librsvg2-bin                             # rasterises the SVG sprite sources
  fonts-quicksand fonts-wqy-microhei       # UI face, and a CJK fallback for the Chinese texts
  fonttools                                # pyftsubset: the fallback subset to the glyphs the texts use
  libgtest-dev libgmock-dev googletest libbenchmark-dev libtweeny-dev
  libgl1-mesa-dri libegl-mesa0 libgl1      # llvmpipe: real GL offscreen, without a display
  xvfb imagemagick
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    SUDO=sudo
  else
    echo "deps.sh: missing packages: ${missing[*]}" >&2
    echo "deps.sh: run as root:  apt-get update && apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
else
  SUDO=
fi

echo "deps.sh: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
