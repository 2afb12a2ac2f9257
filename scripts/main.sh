#!/usr/bin/env bash
# Installs what is missing, builds the release programs and runs the main job
# on the sample PDF that ships with the project.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build=${KV_BUILD_DIR:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKV_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"
sample=samples/sample.pdf
if [ -x "$build/apps/cos-demo/cos-demo" ]; then
  "$build/apps/cos-demo/cos-demo" "$sample" "$build/sample-rewritten.pdf"
else
  echo "main: nothing to run yet"
fi
