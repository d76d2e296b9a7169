# A program in a real window under a private X server: sourced by the window tests, the
# package's window test and the window benchmarks. Each function returns non-zero on failure
# with the reason in xvfb_problem, for the caller to report as it reports its failures.
#
#   need_tools TOOL...          every TOOL is installed
#   start_xvfb FOLDER SCREEN    Xvfb with one screen SCREEN (WxHxDEPTH); sets xvfb_pid and
#                               exports DISPLAY; FOLDER/xvfb.log is its log
#   wait_for_window TITLE PID [WHO]
#                               sets window to the visible window titled TITLE, waiting while
#                               the process PID (WHO, "the program" unless given) runs

xvfb_problem=""
xvfb_pid=""
window=""

need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || { xvfb_problem="$tool is not installed"; return 1; }
  done
}

# On a display number the server picks itself, so that runs can go side by side; waits until
# it is ready. Without -noreset the server resets whenever its last client leaves (an xdotool
# call before the program starts), and a client connecting then is refused.
start_xvfb() {
  local folder=$1 screen=$2
  rm -f "$folder/display.txt"
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$folder/display.txt" \
    2>"$folder/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$folder/display.txt" ] && break
    if ! kill -0 "$xvfb_pid" 2>/dev/null; then
      xvfb_problem="Xvfb did not start: $(cat "$folder/xvfb.log")"
      return 1
    fi
    sleep 0.05
  done
  [ -s "$folder/display.txt" ] || { xvfb_problem="Xvfb gave no display number"; return 1; }
  export DISPLAY=":$(head -n 1 "$folder/display.txt")"
}

# Searched again and again rather than with --sync: a search stops at an X error when a
# window it looks at goes away meanwhile, as SDL's short-lived windows at start-up do.
wait_for_window() {
  local title=$1 pid=$2 who=${3:-the program}
  window=""
  for _ in $(seq 200); do
    window=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1)
    [ -n "$window" ] && return 0
    if ! kill -0 "$pid" 2>/dev/null; then
      xvfb_problem="$who ended before its window appeared"
      return 1
    fi
    sleep 0.1
  done
  xvfb_problem="no window titled $title appeared"
  return 1
}
