#!/bin/sh
# Runs one case of cases.txt against the demo and checks how it ended.
#   run_case.sh TABLE NAME DEMO WORK
# The case runs in WORK/run (emptied first) with its input in script.txt there, also given
# on standard input. Its columns (see cases.txt) are matched with Perl regular expressions
# over the whole of standard output and standard error.
set -u
table=$1 name=$2 DEMO=$3 work=$4
export DEMO
line=$(grep -m 1 "^$name | " "$table") || { echo "no case $name in $table" >&2; exit 2; }
field() { printf '%s\n' "$line" | awk -F ' [|] ' -v n="$1" '{ print $n }'; }
command=$(field 2) input=$(field 3) status=$(field 4) out=$(field 5) err=$(field 6) files=$(field 7)
[ "$files" = none ] && files=""

rm -rf "$work" && mkdir -p "$work/run" || exit 2
cd "$work/run" || exit 2
[ "$input" = "-" ] && input=""
printf '%b' "$input" >script.txt
case $command in
  '!'*) command=${command#!} ;;
  *) command="\"\$DEMO\" $command" ;;
esac
sh -c "$command" <script.txt >"$work/out.txt" 2>"$work/err.txt"
got=$?
rm -f script.txt

failed=0
if [ "$got" != "$status" ]; then
  echo "exit status $got, wanted $status"
  failed=1
fi
# The completion line, then the report line (whatever values it carries), and nothing else.
report='Test of TESSERAL\.QLB completed\n   vpos [^\n]*hpos [^\n]*lButton [^\n]*rButton [^\n]*buttons [^\n]*\n'
check() {  # what file pattern
  [ "$3" = "-" ] && return 0
  pattern=$(printf '%s' "$3" | sed "s/{REPORT}/$(printf '%s' "$report" | sed 's/[\\&/]/\\&/g')/g")
  if ! PATTERN=$pattern perl -e 'local $/; my $s = <STDIN> // ""; exit($s =~ /$ENV{PATTERN}/s ? 0 : 1)' <"$2"; then
    echo "$1 does not match: $3"
    failed=1
  fi
}
check "standard output" "$work/out.txt" "$out"
check "standard error" "$work/err.txt" "$err"
left=$(cd "$work/run" && find . -mindepth 1 | sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')
if [ "$files" != "-" ] && [ "$left" != "$files" ]; then
  echo "files left: '$left', wanted '$files'"
  failed=1
fi
if [ "$failed" != 0 ]; then
  echo "--- command: $command"
  echo "--- standard output:"; cat "$work/out.txt"
  echo "--- standard error:"; cat "$work/err.txt"
  exit 1
fi
