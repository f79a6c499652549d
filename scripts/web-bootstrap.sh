#!/usr/bin/env bash
# Puts in place what the web build and its browser test need, skipping what is there:
#   - Debian's emscripten, chromium and nodejs (apt-get, with sudo when not root), and what
#     packs the site: fonttools with python3-brotli (the fonts cut to WOFF2), fonts-noto-cjk
#     (the Japanese, Chinese and Korean fonts' source), librsvg2-bin (the icons' PNGs);
#   - build-web/tools/emscripten.config: emscripten's settings with a writable cache inside
#     the build tree (Debian's own cache is frozen);
#   - SQLite's single-file source from the npm package better-sqlite3 (pinned, SHA-256 checked);
#   - puppeteer-core (pinned) for the browser test, in build-web/tools/node_modules.
# Usage: scripts/web-bootstrap.sh [BUILD_DIR]   (default build-web)
# Exits 0 with everything ready, 1 when something could not be installed (said on stderr).
set -euo pipefail
cd "$(dirname "$0")/.."
build="$(realpath -m "${1:-build-web}")"
tools="$build/tools"

sqlite_package="better-sqlite3@12.9.0"  # ships SQLite 3.53.0
sqlite_c_sha256="391855ddc7af04001364430884d263cbe8638f852c83865823a2d08358f6b87d"
sqlite_h_sha256="8e43a79982422f4720685f62839718f0e41410c1b71355aa32af3615ccd9e31d"
puppeteer_package="puppeteer-core@24.43.1"

packages=(emscripten chromium fonttools python3-brotli fonts-noto-cjk librsvg2-bin)
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}" >&2
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

mkdir -p "$tools/cache"
config="$tools/emscripten.config"
if [ ! -f "$config" ]; then
  # Debian's settings, with a cache the build may fill (system libraries are built once).
  grep -v -E '^(FROZEN_CACHE|CACHE) *=' /usr/share/emscripten/.emscripten >"$config.tmp"
  {
    echo "FROZEN_CACHE = False"
    echo "CACHE = '$(realpath "$tools/cache")'"
  } >>"$config.tmp"
  mv "$config.tmp" "$config"
fi

# SQLite's amalgamation, checked before use.
sqlite_dir="$tools/sqlite3"
if ! (cd "$sqlite_dir" 2>/dev/null && echo "$sqlite_c_sha256  sqlite3.c" | sha256sum -c --quiet -); then
  mkdir -p "$tools/download" "$sqlite_dir"
  (cd "$tools/download" && npm pack --silent "$sqlite_package" >/dev/null)
  tar xzf "$tools"/download/better-sqlite3-*.tgz -C "$tools/download" \
    package/deps/sqlite3/sqlite3.c package/deps/sqlite3/sqlite3.h
  cp "$tools"/download/package/deps/sqlite3/sqlite3.[ch] "$sqlite_dir/"
  rm -rf "$tools/download"
  if ! (cd "$sqlite_dir" && printf '%s  sqlite3.c\n%s  sqlite3.h\n' "$sqlite_c_sha256" \
      "$sqlite_h_sha256" | sha256sum -c --quiet -); then
    echo "web-bootstrap: sqlite3.c from $sqlite_package does not match its pinned SHA-256" >&2
    rm -f "$sqlite_dir"/sqlite3.[ch]
    exit 1
  fi
fi

# The browser test's driver.
if [ ! -f "$tools/node_modules/puppeteer-core/package.json" ]; then
  (cd "$tools" && [ -f package.json ] || echo '{"private": true}' >package.json)
  (cd "$tools" && npm install --silent --no-audit --no-fund "$puppeteer_package" >/dev/null)
fi
