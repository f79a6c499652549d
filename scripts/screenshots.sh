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
# The guide's shield lesson: the keep (a 400 shield) below half in wave 4, no turret, coins to pay.
shoot shieldguide 3 "CurrentWave=2 guideStep=5 Coins=7000 ShieldHealth=400" \
  "wait 24\nshot $out/shieldguide.png\n"
# The end screen after a fall on wave 24 with coins to spare for a shield: wave, best, the tip.
shoot gameover 3 \
  "CurrentWave=22 BestWave=30 Slot_0=2 Slot_4=2 Slot_9=1 guideStep=5 guideShield=1 Coins=60000 ShieldHealth=300" \
  "wait 30\nshot $out/gameover.png\n"
# The boss warning: wave 8 cleared, its dialog closed, the Knight King walking in under it.
shoot bosswarning 3 "CurrentWave=6 Slot_9=8 guideStep=5 guideShield=1" \
  "wait 29\ntap NewWaveCloseButton\nwait 2.4\nshot $out/bosswarning.png\n"
# The settings dialog: the sound switches and the four comfort settings, the cues on.
shoot settings 3 "guideStep=5 colourCues=1" "wait 1\ntap SettingsButton\nwait 0.5\nshot $out/settings.png\n"
# The same in Japanese, chosen in the menu (the store's Language), drawn from the CJK font.
shoot settings_ja 3 "guideStep=5 colourCues=1 Language='ja'" \
  "wait 1\ntap SettingsButton\nwait 0.5\nshot $out/settings_ja.png\n"
# The colour-blind cues in a boss wave: the keep's health and the boss's in numbers.
shoot cues 3 "CurrentWave=8 Slot_9=4 guideStep=5 colourCues=1" "wait 9\nshot $out/cues.png\n"
# The menu's language dialog.
shoot_menu() {
  local dir="$work/menu_languages"
  mkdir -p "$dir"
  printf 'wait 1\ntap LanguageButton\nwait 0.5\nshot %s\n' "$out/languages.png" |
    "$bin" --headless --scene Menu --seed 3 --data-dir "$dir" --script - >/dev/null 2>&1
  echo "$out/languages.png"
}
shoot_menu
# The README's picture: turrets of levels 1 to 6, the strongest in the use slot, in the middle
# of wave 32 (foes on the field, the damage numbers and a coin in flight).
shoot screenshot 3 "Slot_0=0 Slot_1=1 Slot_3=2 Slot_4=3 Slot_6=4 Slot_9=5 guideStep=5 guideShield=1 CurrentWave=30" \
  "wait 16\nshot $root/docs/screenshot.png\n" >/dev/null
echo "$root/docs/screenshot.png"
