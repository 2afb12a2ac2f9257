#!/usr/bin/env bash
# Installs the npm package whose SVG files are the interface icons, so that
# tools/pack_icons.py can regenerate libs/ui-imgui/look/icon_table.cpp. The build
# itself only needs the committed table. Idempotent: npm runs only when the
# package is missing.
set -euo pipefail

if [ "$(id -u)" -eq 0 ]; then
  cache="${KV_ICON_NPM_CACHE:-/var/cache/kelvora-icons}"
else
  cache="${KV_ICON_NPM_CACHE:-$HOME/.cache/kelvora-icons}"
fi
mkdir -p "$cache"
if [ ! -f "$cache/node_modules/lucide-static/icons/square.svg" ] ||
   ! grep -q '"version": "1.48.0"' "$cache/node_modules/lucide-static/package.json"; then
  echo "icons: installing lucide-static@1.48.0 into $cache"
  npm install --prefix "$cache" --no-audit --no-fund --save-exact lucide-static@1.48.0 >/dev/null
fi
echo "icons: icon artwork present"
