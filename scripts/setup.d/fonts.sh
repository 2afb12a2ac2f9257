#!/usr/bin/env bash
# Installs the font programs the fonts library ships with: Debian font packages,
# plus npm packages for the TrueType files Debian does not carry. Idempotent:
# apt runs only when a package is missing, npm only when its files are missing.
set -euo pipefail

apt_packages=(
  fonts-noto-core fonts-liberation2 fonts-hosny-amiri
  fonts-morisawa-bizud-gothic fonts-morisawa-bizud-mincho fonts-jetbrains-mono
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${apt_packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  echo "fonts: installing ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The build reads the npm cache from the CMake cache variable KV_FONT_NPM_CACHE,
# whose default is this same folder.
if [ "$(id -u)" -eq 0 ]; then
  cache="${KV_FONT_NPM_CACHE:-/var/cache/kelvora-fonts}"
else
  cache="${KV_FONT_NPM_CACHE:-$HOME/.cache/kelvora-fonts}"
fi
mkdir -p "$cache"

# package@version and one file it must provide
npm_packages=(
  "@expo-google-fonts/shippori-mincho@0.4.1 400Regular/ShipporiMincho_400Regular.ttf"
  "@expo-google-fonts/ibm-plex-sans-arabic@0.4.2 400Regular/IBMPlexSansArabic_400Regular.ttf"
  "@expo-google-fonts/inter@0.4.2 400Regular/Inter_400Regular.ttf"
  "@expo-google-fonts/dancing-script@0.4.2 400Regular/DancingScript_400Regular.ttf"
)
# One npm install for all of them: separate installs would prune each other.
wanted=()
for entry in "${npm_packages[@]}"; do
  spec="${entry%% *}"
  file="${entry#* }"
  name="${spec%@*}"
  wanted+=("$spec")
  if [ ! -f "$cache/node_modules/$name/$file" ]; then need_npm=1; fi
done
if [ "${need_npm:-0}" = 1 ]; then
  echo "fonts: installing ${wanted[*]} into $cache"
  npm install --prefix "$cache" --no-audit --no-fund --save-exact "${wanted[@]}" >/dev/null
fi
echo "fonts: font data present"
