# A test run in a folder of its own, and a failure that shows the logs the run left there:
# sourced by the window tests and the package's window test.
#
#   enter_run_folder FOLDER   empties FOLDER (making it if need be) and goes into it
#   fail MESSAGE...           prints "FAIL: MESSAGE" ("FAIL (LABEL): ..." where fail_label
#                             is set) and each file of fail_logs that is not empty, and
#                             exits with status 1

fail_label=""
fail_logs=(out.txt err.txt)

enter_run_folder() {
  rm -rf "$1"
  mkdir -p "$1"
  cd "$1"
}

fail() {
  echo "FAIL${fail_label:+ ($fail_label)}: $*" >&2
  local f
  for f in "${fail_logs[@]}"; do
    [ -s "$f" ] && { echo "--- $f" >&2; cat "$f" >&2; }
  done
  exit 1
}
