#!/usr/bin/env bash
# Plays the game with the headless bot from a fresh store for several seeds and game lengths,
# and prints one table row per length: the median of each figure and its range over the seeds.
#
#   scripts/balance.sh [path/to/mergefort]
#
# Environment: SEEDS (default "1 2 3 4 5"), MINUTES (default "10 30 60"), JOBS (runs side by
# side, default 5), PERSONA (the bot's persona, default expert; newcomer plays as a person in
# their first games, taught as one who has learnt the shield and the wheel), RUNS=1 to print
# every run's line too (without its lists of waves).
#
# The game's numbers, without a rebuild (keys as `mergefort --print-tuning` shows them, see
# docs/tuning.md):
#   SET="enemies.knight.health=80 turrets.damageGrowth=1.5"   play with these values
#   SWEEP="turrets.damageGrowth=1.5,1.55,1.6"                  one table per value (over SET)
#   TUNING=FILE                                                 a tuning file under both
# A value is read as JSON when it is JSON (80, 1.5, ["Speed Up"]), else as a string.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="${1:-$root/build/mergefort}"
seeds="${SEEDS:-1 2 3 4 5}"
minutes="${MINUTES:-10 30 60}"
jobs="${JOBS:-5}"
persona="${PERSONA:-expert}"

if [ ! -x "$bin" ]; then
  echo "balance.sh: no game binary at $bin (build the mergefort target, or pass its path)" >&2
  exit 2
fi
command -v jq >/dev/null || { echo "balance.sh: needs jq" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# key=value words to one JSON object of dotted keys, on top of the object in $1.
overrides() {
  local json="$1" pair key value
  shift
  for pair in "$@"; do
    key="${pair%%=*}"
    value="${pair#*=}"
    if [ "$key" = "$pair" ] || [ -z "$key" ]; then
      echo "balance.sh: '$pair' is not key=value" >&2
      return 2
    fi
    if jq -e . >/dev/null 2>&1 <<<"$value"; then
      json="$(jq -c --arg k "$key" --argjson v "$value" '. + {($k): $v}' <<<"$json")"
    else
      json="$(jq -c --arg k "$key" --arg v "$value" '. + {($k): $v}' <<<"$json")"
    fi
  done
  printf '%s\n' "$json"
}

base='{}'
if [ -n "${TUNING:-}" ]; then
  base="$(jq -c . "$TUNING")" || { echo "balance.sh: TUNING=$TUNING is not JSON" >&2; exit 2; }
fi
read -r -a set_pairs <<<"${SET:-}"
base="$(overrides "$base" "${set_pairs[@]}")"

# One run: its own empty data folder, so every game starts from a fresh store.
# The game is given the tuning file $tuning (all runs of one table share it).
run_one() {
  local m="$1" s="$2" dir="$work/data-$1-$2"
  rm -rf "$dir"
  mkdir -p "$dir"
  if ! "$bin" --headless --autoplay --persona "$persona" --minutes "$m" --seed "$s" \
      --data-dir "$dir" --json --tuning "$tuning" \
      >"$work/run-$m-$s.json" 2>"$work/err-$m-$s.txt"; then
    echo "balance.sh: run failed (minutes $m, seed $s): $(tail -1 "$work/err-$m-$s.txt")" >&2
    return 1
  fi
}

play_all() {
  local pids=() m s p
  for m in $minutes; do
    for s in $seeds; do
      run_one "$m" "$s" &
      pids+=($!)
      if [ "${#pids[@]}" -ge "$jobs" ]; then
        wait "${pids[0]}"
        pids=("${pids[@]:1}")
      fi
    done
  done
  for p in "${pids[@]}"; do wait "$p"; done
}

columns=(lastClearedWave wavesCleared bossWavesWon deaths closeCalls longestDeathRun level
         highestTurretLevel longestFrozenMinutes coinsEarned highestCoins highestPrice highestPrize
         highestHealth errorsLogged)
headers=("last wave" "cleared" "bosses" "deaths" "close calls" "falls in a row" "level"
         "best turret" "frozen min" "coins earned" "top coins" "top price" "top prize"
         "top health" "errors")

# A figure as "median (min–max)", the median being the middle run (the lower middle of an even
# count); large coin sums in K/M/B so the table stays narrow.
figure() {
  jq -rs --arg key "$1" '
    def short: if . >= 1e9 then "\(. / 1e8 | floor / 10)B"
               elif . >= 1e6 then "\(. / 1e5 | floor / 10)M"
               elif . >= 1e4 then "\(. / 1e3 | floor)K"
               else tostring end;
    map(.[$key]) | sort as $v
    | ($v[(($v | length) - 1) / 2 | floor]) as $mid
    | if $v[0] == $v[-1] then ($mid | short)
      else "\($mid | short) (\($v[0] | short)–\($v[-1] | short))" end' "${@:2}"
}

table() {
  printf '| minutes |'
  for h in "${headers[@]}"; do printf ' %s |' "$h"; done
  printf '\n|---|'
  for _ in "${headers[@]}"; do printf -- '---|'; done
  printf '\n'
  for m in $minutes; do
    files=()
    for s in $seeds; do files+=("$work/run-$m-$s.json"); done
    printf '| %s |' "$m"
    for c in "${columns[@]}"; do printf ' %s |' "$(figure "$c" "${files[@]}")"; done
    printf '\n'
  done

  if [ "${RUNS:-0}" = 1 ]; then
    echo
    for m in $minutes; do
      for s in $seeds; do
        printf '%s min, seed %s: ' "$m" "$s"
        jq -c 'del(.gameSecondsPerWallSecond, .gameMinutes, .seed, .deathWaves, .closeCallWaves,
                   .closeCallMinutes)' "$work/run-$m-$s.json"
      done
    done
  fi
}

# One table with the tuning in $1 (a JSON object).
play_table() {
  tuning="$work/tuning.json"
  printf '%s\n' "$1" >"$tuning"
  # A bad key or value stops here, named by the game, before any run.
  if ! "$bin" --print-tuning --tuning "$tuning" >/dev/null 2>"$work/err-tuning.txt"; then
    sed 's/^/balance.sh: /' "$work/err-tuning.txt" >&2
    exit 2
  fi
  play_all
  table
}

[ "$base" = '{}' ] || printf 'tuning: %s\n\n' "$base"
if [ -n "${SWEEP:-}" ]; then
  key="${SWEEP%%=*}"
  IFS=, read -r -a values <<<"${SWEEP#*=}"
  for v in "${values[@]}"; do
    printf '%s = %s\n\n' "$key" "$v"
    play_table "$(overrides "$base" "$key=$v")"
    printf '\n'
  done
else
  play_table "$base"
fi
