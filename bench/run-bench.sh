#!/usr/bin/env bash
# Runs the benchmark suite and measures the idle window:
#   1. tesseral_bench, pinned to one core when taskset exists: every figure a ratio to its
#      baseline measured in the same run, or a multiple of real time;
#   2. the processor time of the idle demo in a window over 10 seconds, as a percentage of
#      one core, under a private Xvfb.
# Prints one table of the figures with their goals.
#
#   bench/run-bench.sh DEMO TESSERAL_BENCH     (make bench)
set -u
demo=$1
suite=$2
seconds=10

work=$(mktemp -d)
xvfb_pid=""
demo_pid=""
cleanup() {
  [ -n "$demo_pid" ] && kill "$demo_pid" 2>/dev/null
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
if command -v Xvfb >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1; then
  # Processor time (user + system, all threads) of a process, in clock ticks.
  cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
  Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  export DISPLAY=":$(head -n 1 "$work/display")"
  "$demo" >"$work/out.txt" 2>"$work/err.txt" &
  demo_pid=$!
  if timeout 20 xdotool search --sync --onlyvisible --name '^TESSERAL$' >/dev/null; then
    sleep 1  # past the start-up
    before=$(cpu_ticks "$demo_pid")
    sleep "$seconds"
    after=$(cpu_ticks "$demo_pid")
    idle=$(awk -v t="$((after - before))" -v hz="$(getconf CLK_TCK)" -v s="$seconds" \
      'BEGIN { printf "%.2f %% of one core", 100 * t / hz / s }')
  else
    idle="(not measured: the demo's window did not appear)"
  fi
fi

echo "Benchmarks (${pin[*]:-not pinned}); each ratio is the median of pairs measured"
echo "alternately in one run, with the middle half of the pairs' ratios in brackets."
sed -n '/^| figure/,$p' "$work/suite.txt"
echo "| idle window (launch screen, scale 2, Xvfb), ${seconds} s | $idle | <= 0.3 % |"
