#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the Debian package that `make deb` made: what it holds, what it depends on, and that
# its game, unpacked into a scratch root, finds its own art there and draws the menu. Then the
# unpacked art is hidden: the game must say it has none rather than reach into the tree it was
# built from.
#
#   scripts/check_deb.sh [build-folder]     (default build-deb)
set -euo pipefail
build="${1:-build-deb}"
deb="$(ls "$build"/mergefort_*.deb 2>/dev/null | head -1)"
[ -n "$deb" ] || { echo "check_deb: no package in $build (run make deb)" >&2; exit 2; }
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
fail() { echo "check_deb: $*" >&2; exit 1; }

listing="$(dpkg-deb -c "$deb")"
for f in usr/bin/mergefort usr/share/mergefort/assets/icon.svg \
         usr/share/applications/mergefort.desktop \
         usr/share/metainfo/example.mergefort.Mergefort.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/mergefort.svg \
         usr/share/doc/mergefort/LICENSE; do
  grep -q " \./$f\$" <<<"$listing" || fail "the package lacks /$f"
done
for size in 16 24 32 48 64 128 256 512; do
  grep -q "hicolor/${size}x${size}/apps/mergefort.png\$" <<<"$listing" || fail "no ${size} px icon"
done
depends="$(dpkg-deb -f "$deb" Depends)"
# The SDL add-ons and fontconfig are opened on first use, so they must be named by hand.
for lib in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 \
           libsqlite3-0 libfontconfig1; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done

dpkg -x "$deb" "$root"
game="$root/usr/bin/mergefort"
file "$game" | grep -q ", stripped" || fail "the game is not stripped"
"$game" --version >/dev/null

run() {  # the installed game with nothing pointing it at the source tree
  env -u MERGEFORT_ASSETS_DIR -u DISPLAY -u WAYLAND_DISPLAY "$game" --scene Menu --frames 5 \
    --data-dir "$root/data" --screenshot "$root/$1" 2>&1
}
out="$(run menu.png)" || fail "the installed game failed: $out"
[ -s "$root/menu.png" ] || fail "no screenshot"
if grep -q "art was not found\|placeholder" <<<"$out"; then fail "art not found: $out"; fi
# Its tuning and its German catalogue come from beside it too.
env -u MERGEFORT_ASSETS_DIR "$game" --print-tuning | grep -q '"baseDamage"' || fail "no tuning"
texts="$(printf 'dump\nquit\n' | env -u MERGEFORT_ASSETS_DIR "$game" --headless --scene Menu \
  --lang de --data-dir "$root/data" --script -)"
grep -q SPIELEN <<<"$texts" || fail "the German catalogue was not found: $texts"

mv "$root/usr/share/mergefort" "$root/hidden"
out="$(run hidden.png)" || true
grep -q "art was not found" <<<"$out" || fail "with its art hidden the game found some elsewhere"
echo "check_deb: $deb is good"
