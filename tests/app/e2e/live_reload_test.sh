#!/usr/bin/env bash
# `v_or --watch`: the script edited on disk is shown anew without a click, the reader
# staying on their page; a script that no longer loads is told once in a bar while the
# story goes on; the next good save takes the bar away.
source "$(dirname "$0")/lib.sh" "$@"

LONG=WWWWWWWWWWWWWWWWWWWW
# Saves dat/1.txt from UTF-8 lines, as an editor writing in place would.
save_story() { printf '%s\r\n' "$@" | iconv -f UTF-8 -t CP932 >"$STORY/dat/1.txt"; }
# Saves it as an editor that writes a new file and renames it over the old one.
save_story_by_rename() {
  printf '%s\r\n' "$@" | iconv -f UTF-8 -t CP932 >"$STORY/dat/.1.txt.new"
  mv "$STORY/dat/.1.txt.new" "$STORY/dat/1.txt"
}

# Text rows of the page (client coordinates): row k spans y = 131 + 14k, 14 high. A
# short line ("W") leaves the right half of its row empty; a long one does not.
text_colour=FFDDBB
row_y() { echo $((131 + 14 * $1)); }
row_is_long() { colour_in 110 "$(row_y "$1")" 80 14 "$text_colour"; }
row_is_short() { colour_in 7 "$(row_y "$1")" 40 14 "$text_colour" && ! row_is_long "$1"; }
row_is_empty() { ! colour_in 7 "$(row_y "$1")" 190 14 "$text_colour"; }
expect_rows() {  # what, then one of long/short/empty per row
  local what=$1
  shift
  # shellcheck disable=SC2317
  check() {
    local k=0 kind
    for kind in "$@"; do
      "row_is_$kind" "$k" || return 1
      k=$((k + 1))
    done
  }
  settles check "$@" || fail "$what: the page is not $*"
}
bar_shown() { pixel_is 4 188 301010; }
bar_hidden() { ! bar_shown; }

start_x
make_story 'first' '' 'W' 'W' 'W' '' 'after'
start_player_with() {
  launch_player_in "$STORY" "$@"
  WINDOW=$(wait_for_window --classname '^v_or$')
  [ -n "$WINDOW" ] || fail "no player window; the player said: $(cat "$WORK/player.log")"
  ORIGIN_X=$(xwininfo -id "$WINDOW" | awk '/Absolute upper-left X/ {print $4}')
  ORIGIN_Y=$(xwininfo -id "$WINDOW" | awk '/Absolute upper-left Y/ {print $4}')
  sleep 0.5
}
start_player_with --watch
click_at 100 175  # the page turns: W
click_at 100 175  # W
shoot
expect_rows "before the edit" short short empty

# A line of the page on show, edited in place.
started=$(date +%s%N)
save_story 'first' '' 'W' "$LONG" 'W' '' 'after'
shoot
expect_rows "the shown line edited" short long empty
echo "edit shown after $((($(date +%s%N) - started) / 1000000)) ms"

# A line added above the page, saved by renaming: the same page, the same place on it.
save_story_by_rename "$LONG" 'first' '' 'W' "$LONG" 'W' '' 'after'
sleep 1
shoot
expect_rows "a line added above the page" short long empty
click_at 100 175
shoot
expect_rows "the next line after the reload" short long short

# A script that no longer loads: told once, and the old one goes on.
save_story "$LONG" 'first' '' 'W' "$LONG" 'W' '1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17' 'after'
shoot
settles bar_shown || fail "no notice of the broken script"
sleep 1
[ "$(grep -c '7 行目' "$WORK/player.log")" = 1 ] || fail "the broken line was not told once: $(cat "$WORK/player.log")"
click_at 100 10  # the page turns (the old script's blank line), then "after"
shoot
expect_colour_in 7 "$(row_y 0)" 60 14 "$text_colour" "the story goes on under the broken script"
settles bar_shown || fail "the notice went before the script was fixed"

# The next good save reloads, and the bar goes.
save_story "$LONG" 'first' '' 'W' "$LONG" 'W' '' 'after' 'more'
shoot
settles bar_hidden || fail "the notice stayed after the script was fixed"
click_at 100 10
shoot
expect_rows "the fixed script goes on" short short empty empty
kill -0 "$PLAYER_PID" || fail "the player ended"
echo "PASS"
