#!/usr/bin/env bash
# The notes program built against the installed package keeps its notes.txt as the toolkit
# keeps its files: what it cannot read or keep is refused at the start and left alone,
# nothing unchanged is rewritten, a save keeps the permissions, follows a symbolic link,
# refuses a file of several names and is never misled by a planted link, and a save that
# fails is said, ends with status 1 and leaves no temporary file.
#
#   notes_files.sh NOTES WORK
#
# NOTES is the program, WORK a folder for the runs (emptied first). Each case runs in a
# folder of its own under WORK.
set -u

program=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
chmod 755 "$work"
failures=0

# The scripts: eXit at once; add a note "Milk" and eXit; add it and let the script end (as
# when the window is closed).
printf 'wait 10\nkey Alt-X\nwait 10\n' >"$work/exit.script"
printf 'wait 10\nkey Insert\nwait 6\ntype Milk\nwait 20\nkey Enter\nwait 10\n' >"$work/add-end.script"
{ cat "$work/add-end.script"; printf 'key Alt-X\nwait 10\n'; } >"$work/add.script"
chmod 644 "$work"/*.script

two_notes=$(printf '*\tShopping\tMilk, eggs\n-\tCall Sam\tabout the party\n')
three_notes=$(printf '*\tShopping\tMilk, eggs\n-\tCall Sam\tabout the party\n-\tMilk\t\n')

# Starts a case: its folder, made the current one.
start() {
  case_name=$1
  dir="$work/$case_name"
  mkdir -p "$dir"
  cd "$dir" || exit 1
}

# A sanitized build reserves more address space than any limit on it would let it.
memory_limit=4000000 # KiB
ldd "$program" 2>/dev/null | grep -q libasan && memory_limit=unlimited

# Runs the program in the case's folder with a script (as `user` when set), within limits
# that stop a run that would read forever.
run() {
  local as=()
  [ -n "${user:-}" ] && as=(setpriv --reuid="$user" --regid="$user" --clear-groups)
  (
    ulimit -v "$memory_limit"
    [ -n "${limit:-}" ] && ulimit -f "$limit"
    exec timeout 60 "${as[@]}" "$program" --script "$work/$1" >out.txt 2>err.txt
  )
  status=$?
}

fail() {
  echo "FAIL ($case_name): $*" >&2
  for f in out.txt err.txt; do
    [ -s "$f" ] && { echo "--- $f" >&2; head -c 2000 "$f" >&2; echo >&2; }
  done
  failures=$((failures + 1))
}

expect_status() { [ "$status" -eq "$1" ] || fail "exit status $status, not $1"; }
expect_said() { grep -qF -- "$1" err.txt || fail "standard error does not say \"$1\""; }
expect_report() { grep -qF -- "$1" out.txt || fail "the report does not say \"$1\""; }
expect_text() { [ "$(cat "$1")" = "$2" ] || fail "$1 holds: $(head -c 300 "$1")"; }
expect_same() { cmp -s "$1" "$2" || fail "$1 was changed"; }
# Nothing in the folder but the names given (no temporary file), the scripts' outputs aside.
expect_only() {
  local found
  found=$(ls -A | grep -vx -e out.txt -e err.txt | sort | tr '\n' ' ')
  [ "$found" = "$* " ] || fail "the folder holds: $found(expected: $*)"
}

# 16. A file that may not be read is never replaced: the program refuses to start.
start unreadable
printf '%s\n' "$two_notes" >notes.txt
cp notes.txt kept
chmod 200 notes.txt
if [ "$(id -u)" -eq 0 ]; then
  chown -R 65534:65534 .
  user=65534 # the superuser reads anything: the run is nobody's
fi
run add.script
user=""
expect_status 1
expect_said "notes.txt cannot be read: Permission denied. It is left as it is."
expect_same notes.txt kept
expect_only kept notes.txt

# 17. Opened and left with no change: the file is not written at all.
start unchanged
printf '%s\n' "$two_notes" >notes.txt
before=$(stat -c '%i %Y %s' notes.txt)
sleep 0.01
run exit.script
expect_status 0
expect_report "2 notes, no change to notes.txt"
[ "$(stat -c '%i %Y %s' notes.txt)" = "$before" ] || fail "the unchanged file was rewritten"

# 17. What it cannot keep is refused at the start, with the reason, and left alone.
while IFS='|' read -r name contents reason; do
  start "$name"
  printf '%b' "$contents" >notes.txt
  cp notes.txt kept
  run add.script
  expect_status 1
  expect_said "notes.txt is not a notes file: $reason. It is left as it is."
  expect_same notes.txt kept
  expect_only kept notes.txt
done <<CASES
long-title|-\tSam\tx\n-\t$(printf 'T%.0s' {1..31})\ttext\n|line 2 has a title longer than 30 characters
long-text|*\tSam\t$(printf 'x%.0s' {1..401})\n|line 1 has a text longer than 400 characters
damaged-line|*\tShopping\tMilk, eggs\nnot a note\n-\tCall Sam\tabout the party\n|line 2 is not a note
no-title|-\t\ttext\n|line 1 is not a note
CASES
start not-notes
head -c 2000000 /dev/zero | tr '\0' 'x' >notes.txt
cp notes.txt kept
run add.script
expect_status 1
expect_said "notes.txt is not a notes file: line 1 is not a note. It is left as it is."
expect_same notes.txt kept

# 18. A private file stays private.
start private
printf '%s\n' "$two_notes" >notes.txt
chmod 600 notes.txt
run add.script
expect_status 0
expect_report "3 notes saved in notes.txt"
expect_text notes.txt "$three_notes"
[ "$(stat -c '%a' notes.txt)" = 600 ] || fail "the saved file has mode $(stat -c '%a' notes.txt)"
expect_only notes.txt

# 19. A link planted where the old program put its temporary file leads nowhere.
start planted
printf '%s\n' "$two_notes" >notes.txt
echo "not for notes" >victim.txt
ln -s victim.txt notes.txt.new
run add.script
expect_status 0
expect_text notes.txt "$three_notes"
[ -L notes.txt ] && fail "notes.txt became a link"
expect_text victim.txt "not for notes"
[ -L notes.txt.new ] || fail "the planted link is gone"
expect_only notes.txt notes.txt.new victim.txt

# 20. A symbolic link is followed: the file it names is saved, where it lies.
start linked
mkdir real
printf '%s\n' "$two_notes" >real/notes.txt
ln -s real/notes.txt notes.txt
run add.script
expect_status 0
expect_text real/notes.txt "$three_notes"
[ -L notes.txt ] || fail "notes.txt is no longer a link"
expect_only notes.txt real
[ "$(ls -A real)" = notes.txt ] || fail "real/ holds: $(ls -A real)"

# 20. A link to a device: not a file it can keep.
start device
ln -s /dev/full notes.txt
run add.script
expect_status 1
expect_said "notes.txt cannot be read: it is not a regular file. It is left as it is."
[ -L notes.txt ] || fail "notes.txt is no longer a link"

# 20. A file of two names (hard links) is not parted: the save is refused and said.
start hard-link
printf '%s\n' "$two_notes" >notes.txt
ln notes.txt other.txt
run add.script
expect_status 1
expect_said "The notes could not be saved in notes.txt: it is one file under 2 names (hard links), which a new file in its place would part. The file is left as it is; this run's changes are lost."
expect_text notes.txt "$two_notes"
[ "$(stat -c '%h' other.txt)" = 2 ] || fail "the names were parted"
expect_only notes.txt other.txt

# 21. A folder named notes.txt: refused at the start, said.
start folder
mkdir notes.txt
run add-end.script
expect_status 1
expect_said "notes.txt cannot be read: it is a folder. It is left as it is."
expect_only notes.txt

# 21. A full disk (the file may grow to 1 KiB only), at eXit and at the script's end: said,
# status 1, the file as it was, no temporary file.
for script in add add-end; do
  start "full-$script"
  for i in $(seq 1 30); do printf -- '-\tNote %d\tsome text to fill the file\n' "$i"; done >notes.txt
  cp notes.txt kept
  limit=1 run "$script.script"
  expect_status 1
  expect_said "The notes could not be saved in notes.txt: File too large. The file is left as it is; this run's changes are lost."
  expect_same notes.txt kept
  expect_only kept notes.txt
done

[ "$failures" -eq 0 ] || exit 1
echo "notes kept notes.txt safe in every case"
