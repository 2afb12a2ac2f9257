#!/usr/bin/env bash
# Installs what is missing, builds the release programs and runs the main job
# on the sample PDF that ships with the project.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build=${KV_BUILD_DIR:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKV_TESTS=OFF >/dev/null
# Heavy translation units need up to ~1.5 GiB each under the sanitizers: size the
# parallel build by memory as well as by cores.
mem_kib=$(awk '/MemAvailable/ {print $2}' /proc/meminfo)
jobs=$(( mem_kib / (1536 * 1024) ))
(( jobs < 1 )) && jobs=1
(( jobs > $(nproc) )) && jobs=$(nproc)
cmake --build "$build" -j"$jobs"
sample=samples/sample.pdf
cli="$build/apps/orvane-cli/mirvel-cli"
"$cli" info "$sample"
"$cli" render "$sample" --page 1 --out "$build/sample-page1.png"
echo "main: page 1 of $sample rendered to $build/sample-page1.png"
