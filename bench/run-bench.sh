#!/usr/bin/env bash
# Measures the window host:
#   1. the processor time of the idle demo in a window over 10 seconds, as a percentage of
#      one core (goal: under 2 %), under a private Xvfb;
#   2. the time to convert a changed frame for the screen against a plain copy of the same
#      output frame, side by side in one run (goal: at most 2 times the copy).
#
#   bench/run-bench.sh DEMO FRAME_BENCH     (cmake --build BUILD --target bench)
set -u
demo=$1
frame_bench=$2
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

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null 2>&1 || { echo "run-bench: $tool is not installed" >&2; exit 1; }
done

# Processor time (user + system, all threads) of a process, in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n 1 "$work/display")"

"$demo" >"$work/out.txt" 2>"$work/err.txt" &
demo_pid=$!
timeout 20 xdotool search --sync --onlyvisible --name '^TESSERAL$' >/dev/null ||
  { echo "run-bench: the demo's window did not appear" >&2; exit 1; }
sleep 1  # past the start-up
ticks_per_second=$(getconf CLK_TCK)
demo_before=$(cpu_ticks "$demo_pid")
xvfb_before=$(cpu_ticks "$xvfb_pid")
sleep "$seconds"
demo_after=$(cpu_ticks "$demo_pid")
xvfb_after=$(cpu_ticks "$xvfb_pid")
kill "$demo_pid"
wait "$demo_pid" 2>/dev/null
demo_pid=""

percent() { awk -v t="$1" -v hz="$ticks_per_second" -v s="$seconds" 'BEGIN { printf "%.2f", 100 * t / hz / s }'; }
echo "Idle demo in a window (launch screen, scale 2, Xvfb), ${seconds} s:"
echo "  tesseral-demo: $(percent $((demo_after - demo_before))) % of one core (goal: under 2 %)"
echo "  Xvfb (the X server, for comparison): $(percent $((xvfb_after - xvfb_before))) %"
echo

csv="$work/frame.csv"
"$frame_bench" --benchmark_format=csv --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true >"$csv" 2>/dev/null ||
  { echo "run-bench: $frame_bench failed" >&2; exit 1; }
# Median of the five runs of each, in microseconds.
median() { grep "^\"$1_median\"" "$csv" | cut -d, -f3; }
about=$(median ConvertAboutFrame)
busy=$(median ConvertBusyFrame)
copy=$(median CopyOutputFrame)
unchanged=$(median FindUnchangedFrame)
echo "A changed 640x480 frame for the screen (32-bit pixels), median of 5 runs:"
awk -v a="$about" -v w="$busy" -v b="$copy" -v c="$unchanged" 'BEGIN {
  printf "  plain copy of the output frame:        %7.1f us\n", b
  printf "  conversion, the About box:             %7.1f us = %.2f x the copy (goal: at most 2)\n", a, a / b
  printf "  conversion, every byte different:      %7.1f us = %.2f x the copy\n", w, w / b
  printf "  finding a rewritten frame unchanged:   %7.1f us (every poll of an idle program)\n", c
}'
