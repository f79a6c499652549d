#!/usr/bin/env bash
# Builds the browser version, checks its C++ library stand-ins under node
# (tests/web/web_compat_test.cpp) and plays it in headless Chromium (tests/web/browser_test.js):
# Menu, PLAY, a purchase by touch kept over a reload, a second tab refused, the keyboard's focus,
# German and a changed tuning.json, screenshots (BUILD_DIR/midwave.png, focus.png, wheel.png)
# and the page's frame times.
# Usage: scripts/web-test.sh [--if-available] [BUILD_DIR] [JOBS]
# With --if-available a machine where the tools cannot be installed prints "skipped: ..." and
# passes instead of failing.
set -uo pipefail
cd "$(dirname "$0")/.."
optional=0
if [ "${1:-}" = "--if-available" ]; then
  optional=1
  shift
fi
build="$(realpath -m "${1:-build-web}")"
jobs="${2:-$(nproc)}"
if [ $optional -eq 1 ]; then
  if ! scripts/web-bootstrap.sh "$build" >/dev/null 2>&1; then
    echo "skipped: the web test (the web tools could not be installed: run scripts/web-bootstrap.sh)"
    exit 0
  fi
  for tool in emcc chromium node; do
    if ! command -v "$tool" >/dev/null; then
      echo "skipped: the web test ($tool is not installed)"
      exit 0
    fi
  done
fi
set -e
scripts/web-build.sh "$build" "$jobs"
node "$build/web_compat_test.js"
node tests/web/browser_test.js "$build" --json "$build/browser_test.json"
