#!/usr/bin/env bash
# `v_or --choose` as the desktop entry starts it, with no story given: the folder
# chooser opens in the last story folder played; cancelling ends with status 0; a
# folder without a story is named in a "v_or" box and the chooser comes back.
source "$(dirname "$0")/lib.sh" "$@"

start_x
export XDG_CONFIG_HOME="$WORK/config"
make_story "はじめ"
mkdir -p "$WORK/home"
CHOOSER_TITLE='物語のフォルダーを選んでください'

wait_chooser() {
  CHOOSER=$(wait_for_window --name "$CHOOSER_TITLE")
  [ -n "$CHOOSER" ] || fail "$1: no folder chooser; the player said: $(cat "$WORK/player.log")"
  sleep 0.5  # the dialog lists its folder
}
press() {  # window key
  xdotool windowfocus --sync "$1" key "$2"
}
# Waits up to 5 s for the player's own window: neither the chooser nor a "v_or" box.
wait_player_window() {
  WINDOW=
  for _ in $(seq 100); do
    for window in $(xdotool search --onlyvisible --classname '^v_or$' 2>/dev/null); do
      case "$(xdotool getwindowname "$window" 2>/dev/null)" in
        v_or | "$CHOOSER_TITLE") ;;
        *) WINDOW=$window ;;
      esac
    done
    [ -n "$WINDOW" ] && return
    sleep 0.05
  done
  fail "$1: no player window; the player said: $(cat "$WORK/player.log")"
}

# Nothing played yet: the chooser opens; Escape cancels it and the program ends.
launch_player_in "$WORK/home" --choose
wait_chooser "first start"
press "$CHOOSER" Escape
wait_player_exit
[ "$EXIT_STATUS" = 0 ] || fail "cancel: exit status $EXIT_STATUS"

# A story played once is where the chooser starts next time: Return opens it.
launch_player_in "$WORK/home" "$STORY"
wait_player_window "story argument"
sleep 0.3
"$X_CLOSE" "$WINDOW"
wait_player_exit
launch_player_in "$WORK/home" --choose
wait_chooser "after a story was played"
press "$CHOOSER" Return
wait_player_window "the chosen story"
[ "$(readlink "/proc/$PLAYER_PID/cwd")" = "$STORY" ] || fail "the chosen story's folder was not entered"
sleep 0.3
"$X_CLOSE" "$WINDOW"
wait_player_exit
[ "$EXIT_STATUS" = 0 ] || fail "after playing the chosen story: exit status $EXIT_STATUS"

# The remembered folder lost its story: choosing it says so and offers the chooser again.
rm -r "$STORY/dat"
launch_player_in "$WORK/home" --choose
wait_chooser "remembered folder without a story"
press "$CHOOSER" Return
box=$(wait_for_window --name '^v_or$')
[ -n "$box" ] || fail "no box for a folder without a story"
sleep 0.3
press "$box" Return
wait_chooser "after the box"
press "$CHOOSER" Escape
wait_player_exit
[ "$EXIT_STATUS" = 0 ] || fail "cancel after the box: exit status $EXIT_STATUS"
echo "PASS"
