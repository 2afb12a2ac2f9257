#!/usr/bin/env bash
# Installs every Debian package that building, testing and running the programs need.
# Idempotent: asks dpkg first and touches apt only when something is missing.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build ccache mold clang clang-format pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  # core libraries
  libexpected-dev zlib1g-dev libdeflate-dev libssl-dev libidn-dev
  libfmt-dev libspdlog-dev nlohmann-json3-dev libpugixml-dev libicu-dev
  libfreetype-dev libharfbuzz-dev
  # page interpreter and its companions (static MuPDF pulls none of them)
  libmupdf-dev libjbig2dec0-dev libopenjp2-7-dev libjpeg62-turbo-dev libgumbo-dev libmujs-dev
  # image codecs
  libpng-dev libtiff-dev libgif-dev libstb-dev
  # desktop program: window, drawing, icons, system fonts, X11 selections
  libimgui-dev libglfw3-dev libgl-dev libgl1-mesa-dri librsvg2-dev libfontconfig-dev libx11-dev
  # Chinese interface text (Simplified and Traditional characters)
  fonts-wqy-microhei
  # peers and fixture makers used by tests; Xvfb, pickers and clipboard readers for the desktop tests
  qpdf poppler-utils mupdf-tools python3 xvfb xauth mesa-utils zenity xclip
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "setup: all packages present"
fi

# Data and extras that are not plain Debian packages (fonts from the npm registry, ...).
for extra in "$(dirname "$0")"/setup.d/*.sh; do
  [ -e "$extra" ] || continue
  bash "$extra"
done
