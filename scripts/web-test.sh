#!/usr/bin/env bash
# Builds the browser version, checks its C++ library stand-ins under node
# (tests/web/web_compat_test.cpp) and plays build-web/site/ in headless Chromium
# (tests/web/browser_test.js, which lists its checks): the first visit on a slow network, the
# game by touch, keyboard and gamepad, offline play and install, the save kept and guarded
# against a second tab, DPR 3 on a slow CPU, German and a changed tuning.json, Russian, Japanese
# and Korean with their fonts, prefers-reduced-motion; screenshots
# (BUILD_DIR/midwave.png, wave30.png, splash.png, focus.png, nostore.png, wheel.png, menu_ja.png,
# language_ko.png) and the figures
# (BUILD_DIR/browser_test.json).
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
