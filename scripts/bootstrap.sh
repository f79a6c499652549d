#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages that building, testing, packaging and playing need, skipping
# those present, and says which before it does.
#
#   scripts/bootstrap.sh            install what is missing (apt-get; sudo when not root)
#   scripts/bootstrap.sh --dry-run  only say what would be installed
#
# Where there is no apt-get (another system, or the tools came another way), nothing is
# installed: the script checks that the tools and libraries can be found and goes on if so.
set -euo pipefail
dry_run=0
[ "${1:-}" = "--dry-run" ] && dry_run=1

packages=(g++ clang cmake ninja-build pkg-config make
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libsqlite3-dev sqlite3 nlohmann-json3-dev libfontconfig-dev zlib1g-dev libdeflate-dev
  fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev jq xvfb xauth
  desktop-file-utils appstream dpkg-dev gettext
  fonts-noto-cjk)

# What the build itself needs, by the names it finds them under, whichever way they came.
tools=(c++ cmake ninja pkg-config)
modules=(sdl2 SDL2_image SDL2_ttf SDL2_mixer sqlite3 fontconfig zlib libdeflate)
found_another_way() {
  local absent=()
  for t in "${tools[@]}"; do command -v "$t" >/dev/null 2>&1 || absent+=("$t"); done
  if command -v pkg-config >/dev/null 2>&1; then
    for m in "${modules[@]}"; do pkg-config --exists "$m" || absent+=("$m"); done
  else
    absent+=("${modules[@]}")
  fi
  if [ ${#absent[@]} -ne 0 ]; then
    echo "bootstrap: still missing: ${absent[*]}" >&2
    return 1
  fi
}

if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
  if found_another_way; then
    echo "bootstrap: no apt-get here; the tools and libraries were found, going on" >&2
    exit 0
  fi
  echo "bootstrap: install them with your system's packages (see README, 'Install')" >&2
  exit 1
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  [ $dry_run -eq 1 ] && echo "bootstrap: nothing to install" >&2
  exit 0
fi
if [ $dry_run -eq 1 ]; then
  echo "bootstrap: would install: ${missing[*]}" >&2
  exit 0
fi
echo "bootstrap: installing: ${missing[*]}" >&2
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
if ! { $sudo apt-get update -qq && $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"; }; then
  # Tools present by another route (built by hand, another package name) still do.
  if found_another_way; then
    echo "bootstrap: apt-get failed, but the build's tools and libraries are here; going on" >&2
    exit 0
  fi
  exit 1
fi
