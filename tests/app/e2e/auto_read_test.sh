#!/usr/bin/env bash
# Automatic reading in the real player, with the slot files as witness: A starts it,
# the next line comes after the delay for its length, it waits at a menu and goes on
# after the choice, it ends at "#Stop", and a click ends it without stepping.
source "$(dirname "$0")/lib.sh" "$@"

export XDG_CONFIG_HOME="$WORK/config"
export XDG_DATA_HOME="$WORK/data"

start_x
# Middle speed: a line of one character waits 1.08 s.
make_story '一' '二' '三' '' '右@r' '左@l' '@r' 'ア' 'イ' '#Stop' '@l' 'L'
press() {  # keys...
  xdotool windowfocus --sync "$WINDOW" key --delay 60 "$@"
  sleep 0.3
}
save_slot() {  # slot
  rm -f "$STORY/save$1.dat"
  press Escape
  click_at 51 $((43 + 40 * $1))
  [ -f "$STORY/save$1.dat" ] || fail "save$1.dat not written"
}
line_of() { int32_at "$STORY/save$1.dat" 0; }

start_player
press a
sleep 0.4
press Escape  # ends the reading, and only that
save_slot 0
[ "$(line_of 0)" = 1 ] || fail "CurrentLine $(line_of 0) before the delay was over, expected 1"

press a
sleep 1.2
press Escape
save_slot 0
[ "$(line_of 0)" = 2 ] || fail "CurrentLine $(line_of 0) after one delay, expected 2 (二)"

press a
sleep 3.5  # 三, then the menu, where it waits
press 1    # the choice is the reader's; the reading goes on after it
sleep 3.5  # ア, イ, then "#Stop", where it ends
save_slot 1
[ "$(byte_at "$STORY/save1.dat" 264)" = 1 ] || fail "the story did not read on to #Stop"
[ "$(line_of 1)" = 10 ] || fail "CurrentLine $(line_of 1) at #Stop, expected 10"
"$X_CLOSE" "$WINDOW"
wait_player_exit

# A click ends it and does not step.
start_player
press a
click_at 100 175
sleep 1.5
save_slot 2
[ "$(line_of 2)" = 1 ] || fail "CurrentLine $(line_of 2) after a click during automatic reading, expected 1"
"$X_CLOSE" "$WINDOW"
wait_player_exit
echo "PASS"
