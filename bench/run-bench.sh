#!/usr/bin/env bash
# Runs the benchmark suite and measures the idle window:
#   1. tesseral_bench, pinned to one core when taskset exists: every figure a ratio to its
#      baseline measured in the same run, or a multiple of real time;
#   2. the processor time of the idle demo in a window over 10 seconds, as a percentage of
#      one core, under a private Xvfb, and as a ratio to SLEEP_LOOP (a loop that only sleeps
#      to each 60 Hz deadline) run beside it: the median of five 2-second pairs;
#   3. the idle web page in SITE (make web) against a page whose 60 Hz timer draws nothing,
#      each in its own headless Chromium (bench/idle_page.mjs).
# Prints one table of the figures with their goals.
#
#   bench/run-bench.sh DEMO TESSERAL_BENCH SLEEP_LOOP SITE     (make bench)
set -u
source "$(cd "$(dirname "$0")" && pwd)/../tests/support/xvfb.sh"
demo=$1
suite=$2
sleep_loop=${3:-}
site=${4:-}
seconds=10

work=$(mktemp -d)
demo_pid=""
loop_pid=""
cleanup() {
  [ -n "$demo_pid" ] && kill "$demo_pid" 2>/dev/null
  [ -n "$loop_pid" ] && kill "$loop_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

pin=()
if command -v taskset >/dev/null 2>&1; then
  # The last core this process may run on.
  core=$(taskset -pc $$ | sed 's/.*: //; s/.*[,-]//')
  pin=(taskset -c "$core")
fi

"${pin[@]}" "$suite" --benchmark_counters_tabular=true >"$work/suite.txt" 2>"$work/suite.err" ||
  { cat "$work/suite.err" >&2; echo "run-bench: $suite failed" >&2; exit 1; }

idle="(not measured: Xvfb or xdotool missing)"
idle_ratio="(not measured)"
if need_tools Xvfb xdotool; then
  # Processor time of a process (all its threads) in nanoseconds, from the scheduler's
  # counts; where they are missing, from user + system time in clock ticks.
  if [ -r /proc/self/schedstat ]; then
    cpu_ticks() { cat /proc/"$1"/task/*/schedstat | awk '{s += $1} END {printf "%d", s}'; }
    hz=1000000000
  else
    cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
    hz=$(getconf CLK_TCK)
  fi
  if start_xvfb "$work" 1600x1200x24; then
    "$demo" >"$work/out.txt" 2>"$work/err.txt" &
    demo_pid=$!
    wait_for_window TESSERAL "$demo_pid" "the demo"
  fi
  if [ -n "$window" ]; then
    sleep 1  # past the start-up
    before=$(cpu_ticks "$demo_pid")
    sleep "$seconds"
    after=$(cpu_ticks "$demo_pid")
    idle=$(awk -v t="$((after - before))" -v hz="$hz" -v s="$seconds" \
      'BEGIN { printf "%.2f %% of one core", 100 * t / hz / s }')
    if [ -n "$sleep_loop" ]; then
      "$sleep_loop" &
      loop_pid=$!
      sleep 0.5
      ratios=""
      for _ in 1 2 3 4 5; do
        d0=$(cpu_ticks "$demo_pid"); l0=$(cpu_ticks "$loop_pid")
        sleep 2
        d1=$(cpu_ticks "$demo_pid"); l1=$(cpu_ticks "$loop_pid")
        ratios="$ratios $(awk -v d="$((d1 - d0))" -v l="$((l1 - l0))" \
          'BEGIN { printf "%.3f", (l > 0 ? d / l : 0) }')"
      done
      idle_ratio=$(echo "$ratios" | tr ' ' '\n' | sed '/^$/d' | sort -g | awk '
        { r[NR] = $1 } END { printf "%.2fx (%.2f..%.2f)", r[3], r[2], r[4] }')
    fi
  else
    idle="(not measured: $xvfb_problem)"
  fi
fi

page_rows="| idle page renderer / a page whose 60 Hz timer draws nothing (headless Chromium) | (not measured: no page, node or Chromium) | <= 1.0x |"
if [ -n "$site" ] && [ -f "$site/index.html" ] && command -v node >/dev/null 2>&1 &&
   [ -x "${CHROMIUM:-/usr/bin/chromium}" ]; then
  here=$(cd "$(dirname "$0")" && pwd)
  page_rows=$(node "$here/idle_page.mjs" "$site" 2>"$work/page.err") ||
    page_rows="| idle page renderer / a page whose 60 Hz timer draws nothing (headless Chromium) | (failed: $(tail -n 1 "$work/page.err")) | <= 1.0x |"
fi

echo "Benchmarks (${pin[*]:-not pinned}); each ratio is the median of pairs measured"
echo "alternately in one run, with the middle half of the pairs' ratios in brackets."
sed -n '/^| figure/,$p' "$work/suite.txt"
echo "| idle window (launch screen, scale 2, Xvfb), ${seconds} s | $idle | <= 0.3 % |"
echo "| idle window / a bare 60 Hz deadline-sleep loop beside it | $idle_ratio | <= 0.5x |"
echo "$page_rows"
