#!/usr/bin/env bash
# Makes the pictures of docs/pictures/ (and the README's docs/screenshot.png) with the game itself: each one a headless run from a
# store prepared here, driven by a script, ending in `shot`. Needs sqlite3.
#
#   scripts/screenshots.sh [path/to/mergefort] [out-folder]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="${1:-$root/build/mergefort}"
out="${2:-$root/docs/pictures}"
[ -x "$bin" ] || { echo "screenshots.sh: no game binary at $bin" >&2; exit 2; }
command -v sqlite3 >/dev/null || { echo "screenshots.sh: needs sqlite3" >&2; exit 2; }
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# shoot NAME SEED "KEY=VALUE ..." SCRIPT: a fresh store holding the given values, then SCRIPT
# in the Game scene; the script's last `shot` lands in $out/NAME.png.
shoot() {
  local name="$1" seed="$2" values="$3" script="$4" dir="$work/$1"
  mkdir -p "$dir"
  echo quit | "$bin" --headless --data-dir "$dir" --script - >/dev/null 2>&1
  for kv in $values; do
    sqlite3 "$dir/prefs.sqlite3" "insert or replace into prefs values('${kv%%=*}', ${kv#*=})"
  done
  printf '%b' "$script" | "$bin" --headless --scene Game --seed "$seed" --data-dir "$dir" \
    --script - >/dev/null 2>&1
  echo "$out/$name.png"
}

# A new player: the guide's second step, after the first purchase.
shoot guide 3 "" "wait 1\ntap BuyButton\nwait 1\nshot $out/guide.png\n"
# A merge of two level-2 turrets (level 2 already made once), caught in its burst.
shoot merge 3 "Slot_0=1 Slot_1=1 Slot_9=3 guideStep=5 itemsUnlocked='[\"Turret02\",\"Turret03\"]'" \
  "wait 1\ndrag Slot0 Slot1\nframes 6\nshot $out/merge.png\n"
# The first boss with its name and bar under the wave label.
shoot boss 3 "CurrentWave=8 Slot_9=4 guideStep=5" "wait 9\nshot $out/boss.png\n"
# The pause dialog over the battle.
shoot pause 3 "CurrentWave=2 Slot_9=2 guideStep=5" "wait 8\ntap PauseButton\nwait 0.5\nshot $out/pause.png\n"
# The wheel stopped on its prize, the piece highlighted and the win announced.
shoot wheel 3 "guideStep=5" "wait 1\ntap WheelButton\ntap SpinButton\nwait 7\nshot $out/wheel.png\n"
# A speed-up from the wheel: the ×2 badge with its seconds in the battle's corner.
shoot speedup 15 "Slot_9=3 guideStep=5" \
  "wait 1\ntap WheelButton\ntap SpinButton\nwait 6\ntap WheelCloseButton\nwait 3\nshot $out/speedup.png\n"
# The README's picture: turrets of levels 1 to 6, the strongest in the use slot, mid-wave.
shoot screenshot 3 "Slot_0=0 Slot_1=1 Slot_3=2 Slot_4=3 Slot_6=4 Slot_9=5 guideStep=5" \
  "wait 11\nshot $root/docs/screenshot.png\n" >/dev/null
echo "$root/docs/screenshot.png"
