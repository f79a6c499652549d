#!/usr/bin/env bash
# Builds the browser version into BUILD_DIR (default build-web): index.html, the program
# (mergefort.js, mergefort.wasm), the page's scripts, the art and the font. Puts the tools in
# place first (scripts/web-bootstrap.sh).
# Usage: scripts/web-build.sh [BUILD_DIR] [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
build="$(realpath -m "${1:-build-web}")"
jobs="${2:-$(nproc)}"
scripts/web-bootstrap.sh "$build"
# Emscripten's own settings with a cache the build may fill, and the JavaScript modules it
# needs from Debian's shared folder.
export EM_CONFIG="$build/tools/emscripten.config"
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
if [ ! -f "$build/build.ninja" ]; then
  emcmake cmake -S src/web -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DMERGEFORT_WEB_TOOLS="$build/tools" >/dev/null
fi
cmake --build "$build" -j "$jobs"
