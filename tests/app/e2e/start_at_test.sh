#!/usr/bin/env bash
# `v_or --at @label` and `v_or --at LINE` start the story there, with the picture the
# script shows last above that line; a place the script lacks is one line on stderr
# and status 2, before any window.
source "$(dirname "$0")/lib.sh" "$@"

start_x
# The toolkit's own warnings would share the error output.
export XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
lines=('#Cg red.bmp' '一行目' '' '#Cg green.bmp' '@forest' '森に着いた')
for i in $(seq 7 118); do lines+=("行 $i"); done
lines+=('#Cg blue.bmp' 'ここが百二十行目' '@end' '終わり')
make_story "${lines[@]}"
convert -size 40x30 xc:'#FF0000' "BMP3:$STORY/dat/red.bmp"
convert -size 40x30 xc:'#00FF00' "BMP3:$STORY/dat/green.bmp"
convert -size 40x30 xc:'#0000FF' "BMP3:$STORY/dat/blue.bmp"
text_colour=FFDDBB

start_at() {
  launch_player_in "$STORY" --at "$1"
  WINDOW=$(wait_for_window --classname '^v_or$')
  [ -n "$WINDOW" ] || fail "--at $1: no player window; the player said: $(cat "$WORK/player.log")"
  ORIGIN_X=$(xwininfo -id "$WINDOW" | awk '/Absolute upper-left X/ {print $4}')
  ORIGIN_Y=$(xwininfo -id "$WINDOW" | awk '/Absolute upper-left Y/ {print $4}')
  sleep 0.5
  shoot
}
close_player() {
  "$X_CLOSE" "$WINDOW"
  wait_player_exit
  [ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS"
}

start_at @forest
expect_pixel 83 48 00FF00 "--at @forest: the picture above the label"
expect_colour_in 7 131 193 14 "$text_colour" "--at @forest: its first line"
click_at 100 175
expect_colour_in 7 145 193 14 "$text_colour" "--at @forest: the line after"
close_player

start_at 120
expect_pixel 83 48 0000FF "--at 120: the picture above line 120"
expect_colour_in 7 131 193 14 "$text_colour" "--at 120: line 120"
click_at 100 175  # "@end" turns the page: "終わり" alone
shoot
expect_colour_in 7 131 193 14 "$text_colour" "--at 120: the page after"
second_row_empty() { ! colour_in 7 145 193 14 "$text_colour"; }
settles second_row_empty || fail "--at 120: a second line on the page after"
close_player

for place in @nowhere 130 0; do
  (cd "$STORY" && "$VOR" --at "$place") >"$WORK/out" 2>"$WORK/err" && status=0 || status=$?
  [ "$status" = 2 ] || fail "--at $place: status $status"
  [ "$(wc -l <"$WORK/err")" = 1 ] || fail "--at $place: stderr is not one line: $(cat "$WORK/err")"
  grep -q "^v_or: no " "$WORK/err" || fail "--at $place: stderr says $(cat "$WORK/err")"
done
echo "PASS"
