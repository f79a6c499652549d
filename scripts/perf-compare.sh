#!/usr/bin/env bash
# Runs each performance aim against its reference side by side, every program pinned to the
# same core and the two taking turns, and prints the table of docs/performance.md's top
# (medians, ratios taken in the same minutes, so they hold on a faster or a busier machine).
#
#   scripts/perf-compare.sh [BUILD]          BUILD: the build folder (default build)
#
# Environment:
#   CORE=N     the core every run is pinned to (default 6)
#   RUNS=N     runs of each program per row (default 5)
#   BASE=DIR   a build folder of an earlier commit: its benches and stress scene are the
#              "build before" rows (leave unset to skip them)
#   PEERS=DIR  the stress scene's peers (default ../shared/peers beside the source tree, or
#              one folder up): grid_tight.cpp, grid_stress.cpp and, with libbox2d-dev,
#              box2d_stress.cpp are built with g++ -O2; rows whose program is missing are
#              skipped
#   WINDOW=0   skip the window rows (they need xvfb-run; skipped without it too)
#   WINDOW_SECONDS=N  how long the bot plays in each window run (default 20)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
core="${CORE:-6}"
runs="${RUNS:-5}"
base="${BASE:-}"
peers="${PEERS:-}"
if [ -z "$peers" ]; then
  for p in "$root/../shared/peers" "$root/../../shared/peers"; do
    [ -d "$p" ] && peers="$(cd "$p" && pwd)" && break
  done
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

pin() { taskset -c "$core" "$@"; }
# The ms_per_frame figure of a RESULT line on standard output.
frame_ms() { pin "$@" 2>/dev/null | sed -n 's/^RESULT .*ms_per_frame=\([0-9.]*\).*/\1/p'; }
median() { sort -g | awk '{v[NR] = $1} END {if (NR) print v[int((NR + 1) / 2)]}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "-"}'; }

# Runs command A and command B in turn, RUNS times each; sets A_MS and B_MS to the medians.
alternate() {
  local a="$1" b="$2" i
  : >"$work/a" && : >"$work/b"
  for ((i = 0; i < runs; i++)); do
    frame_ms $a >>"$work/a"
    frame_ms $b >>"$work/b"
  done
  A_MS="$(median <"$work/a")"
  B_MS="$(median <"$work/b")"
}

stress="$build/bench/stress"
[ -x "$stress" ] || { echo "perf-compare: no $stress (make build first)" >&2; exit 1; }
for peer in grid_tight grid_stress box2d_stress; do
  src="$peers/cpp/$peer.cpp"
  [ -n "$peers" ] && [ -f "$src" ] || continue
  libs=()
  [ "$peer" = box2d_stress ] && libs=(-lbox2d)
  g++ -O2 -std=c++20 "$src" -o "$work/$peer" "${libs[@]}" 2>/dev/null || rm -f "$work/$peer"
done

echo "core $core, medians of $runs runs taking turns, $(date -u '+%Y-%m-%d %H:%M') UTC, load $(cut -d' ' -f1 /proc/loadavg)"
echo
echo "| aim | measured | reference | ratio | aim met |"
echo "| --- | --- | --- | --- | --- |"

# The stress scene at constant density against the tight loop: N objects, field scale
# sqrt(N / 2000); ns per object and frame.
if [ -x "$work/grid_tight" ]; then
  for spec in "2000 1000 1 2.0" "32000 16000 4 2.0" "128000 64000 8 2.5"; do
    read -r n half scale aim <<<"$spec"
    alternate "$stress --burst --enemies $half --shots $half --field-scale $scale" \
      "$work/grid_tight $half $half $scale"
    r="$(ratio "$A_MS" "$B_MS")"
    ns() { awk -v m="$1" -v n="$n" 'BEGIN {printf "%.1f", m * 1e6 / n}'; }
    met="$(awk -v r="$r" -v a="$aim" 'BEGIN {print (r <= a) ? "yes" : "no"}')"
    echo "| stress --burst, $n objects, within ${aim}x of the tight loop | $(ns "$A_MS") ns/object | $(ns "$B_MS") ns/object (grid_tight) | ${r}x | $met |"
  done
fi
# The peers of the default scene (1,000 enemies, 1,000 shots), as speed-ups.
for peer in grid_stress box2d_stress; do
  [ -x "$work/$peer" ] || continue
  alternate "$stress --burst" "$work/$peer"
  echo "| stress --burst, 2000 objects, against $peer | $A_MS ms | $B_MS ms | $(ratio "$B_MS" "$A_MS")x faster | |"
done

# Peak memory per object at 64,000 objects (the whole process, less an empty scene's).
peak_kb() { pin /usr/bin/time -f '%M' "$@" 2>&1 >/dev/null | tail -1; }
if [ -x /usr/bin/time ]; then
  full="$(peak_kb "$stress" --burst --enemies 32000 --shots 32000 --field-scale 5.657)"
  empty="$(peak_kb "$stress" --burst --enemies 1 --shots 1)"
  per="$(awk -v f="$full" -v e="$empty" 'BEGIN {printf "%.0f", (f - e) * 1024 / 64000}')"
  echo "| peak memory at 64,000 objects (at most 300 B each) | $per B/object | ${full} KB peak, ${empty} KB empty | | $([ "$per" -le 300 ] && echo yes || echo no) |"
fi

# The window under Xvfb (Mesa's OpenGL on the CPU): the renderer auto chooses against the
# OpenGL one, played by the bot for WINDOW_SECONDS each; CPU per frame and the first frame.
if [ "${WINDOW:-1}" != 0 ] && command -v xvfb-run >/dev/null 2>&1; then
  window() {
    local data
    data="$(mktemp -d -p "$work")"
    MERGEFORT_FRAME_STATS=1 SDL_AUDIODRIVER=dummy xvfb-run -a timeout -s TERM "${WINDOW_SECONDS:-20}" \
      taskset -c "$core" "$build/mergefort" --seed 3 --autoplay --data-dir "$data" "$@" 2>&1 |
      grep '^frame stats:' || true
  }
  field() { sed -n "s/.*$1 \([0-9.]*\).*/\1/p"; }
  : >"$work/wa" && : >"$work/wb"
  for ((i = 0; i < (runs + 1) / 2 + 1; i++)); do
    window --renderer auto >>"$work/wa"
    window --renderer accelerated >>"$work/wb"
  done
  for q in p50 p99; do
    a="$(field "$q" <"$work/wa" | median)" b="$(field "$q" <"$work/wb" | median)"
    limit=2.5 && [ "$q" = p99 ] && limit=8
    met="$(awk -v a="$a" -v l="$limit" 'BEGIN {print (a < l) ? "yes" : "no"}')"
    echo "| window under Xvfb, played frame CPU $q (under $limit ms) | $a ms (auto: software) | $b ms (OpenGL on llvmpipe) | $(ratio "$a" "$b")x | $met |"
  done
  a="$(sed -n 's/.*first frame \([0-9.]*\) ms.*/\1/p' "$work/wa" | median)"
  b="$(sed -n 's/.*first frame \([0-9.]*\) ms.*/\1/p' "$work/wb" | median)"
  echo "| window under Xvfb, first frame (under 80 ms) | $a ms | $b ms (OpenGL) | $(ratio "$a" "$b")x | $(awk -v a="$a" 'BEGIN {print (a < 80) ? "yes" : "no"}') |"
fi

# Against the build before: the stress scene and the Google Benchmark programs.
if [ -n "$base" ]; then
  base="$(cd "$base" && pwd)"
  for spec in "2000 1000 1" "32000 16000 4"; do
    read -r n half scale <<<"$spec"
    alternate "$stress --burst --enemies $half --shots $half --field-scale $scale" \
      "$base/bench/stress --burst --enemies $half --shots $half --field-scale $scale"
    echo "| stress --burst, $n objects, against the build before | $A_MS ms | $B_MS ms | $(ratio "$A_MS" "$B_MS")x | |"
  done
  bench_ms() {  # median real time of each benchmark in ms, as "name value" lines
    pin "$1" --benchmark_filter="$2" --benchmark_repetitions="$runs" \
      --benchmark_report_aggregates_only=true --benchmark_format=json 2>/dev/null |
      jq -r '.benchmarks[] | select(.aggregate_name == "median") |
        "\(.run_name) \(.real_time * (if .time_unit == "ns" then 1e-6 elif .time_unit == "us" then 1e-3 elif .time_unit == "s" then 1e3 else 1 end))"'
  }
  filter='BM_BattleFrame|BM_PhysicsStep/shapes:(64|192)/search:0'
  bench_ms "$build/bench/battle_bench" "$filter" >"$work/now"
  bench_ms "$base/bench/battle_bench" "$filter" >"$work/before"
  join "$work/now" "$work/before" | while read -r name now before; do
    printf '| %s against the build before | %.4f ms | %.4f ms | %sx | |\n' \
      "$name" "$now" "$before" "$(ratio "$now" "$before")"
  done
fi
