#!/usr/bin/env bash
# v_or-check --watch as an author meets it: left running beside the editor, it checks
# again when the script is saved (here by writing a new file and renaming it over the
# old one, as many editors do) and when a file the script names appears.
# Usage: watch_test.sh PATH_OF_V_OR_CHECK
set -uo pipefail
CHECK=$1
WORK=$(mktemp -d)
watcher=
trap '[ -n "$watcher" ] && kill "$watcher" 2>/dev/null; rm -rf "$WORK"' EXIT
mkdir -p "$WORK/story/dat"
printf '#Goto @nroth\r\n@north\r\n#Cg room.bmp\r\nHello.\r\n' >"$WORK/story/dat/1.txt"

"$CHECK" --watch "$WORK/story" >"$WORK/out" 2>&1 &
watcher=$!

# Waits up to five seconds for the output to hold `count` lines matching `pattern`.
wait_for() {
  local pattern=$1 count=$2
  for _ in $(seq 50); do
    [ "$(grep -c -- "$pattern" "$WORK/out")" -ge "$count" ] && return 0
    sleep 0.1
  done
  echo "FAIL: no $count lines of \"$pattern\" in:"; cat "$WORK/out"
  exit 1
}

wait_for 'dat/1.txt:1: error: label "@nroth" does not exist' 1
wait_for 'dat/1.txt:3: error: picture "room.bmp" does not exist' 1

printf '#Goto @north\r\n@north\r\n#Cg room.bmp\r\nHello.\r\n' >"$WORK/story/dat/1.txt.new"
mv "$WORK/story/dat/1.txt.new" "$WORK/story/dat/1.txt"
wait_for '^--- checked again at [0-9][0-9]:[0-9][0-9]:[0-9][0-9] ---$' 1
wait_for 'dat/1.txt:3: error: picture "room.bmp" does not exist' 2
[ "$(grep -c 'nroth' "$WORK/out")" -eq 1 ] || { echo "FAIL: the mended label is still reported"; cat "$WORK/out"; exit 1; }

# A picture that appears is noticed without a change to the script.
printf 'BM' >"$WORK/story/dat/room.bmp"
wait_for '^--- checked again at' 2
wait_for 'dat/1.txt:3: error: picture "room.bmp" cannot be used' 1

kill -0 "$watcher" || { echo "FAIL: the watcher ended by itself"; exit 1; }
echo "watch_test: ok"
