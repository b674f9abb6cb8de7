#!/usr/bin/env bash
# `v_or STORY` started elsewhere plays the story from its own folder, whichever way
# STORY names it; a STORY that does not exist is named in a "v_or" box, status 1.
source "$(dirname "$0")/lib.sh" "$@"

start_x
export XDG_CONFIG_HOME="$WORK/config"
make_story "はじめ"
mkdir -p "$WORK/elsewhere" "$WORK/森の話/DAT" "$WORK/empty"
cp "$STORY/dat/1.txt" "$WORK/森の話/DAT/1.TXT"

# Waits for the player window, tells whether the player works in folder $1, then ends it.
expect_playing_in() {
  WINDOW=$(wait_for_window --classname '^v_or$')
  [ -n "$WINDOW" ] || fail "$2: no player window; the player said: $(cat "$WORK/player.log")"
  [ "$(readlink "/proc/$PLAYER_PID/cwd")" = "$1" ] ||
    fail "$2: the player works in $(readlink "/proc/$PLAYER_PID/cwd"), not $1"
  sleep 0.3
  "$X_CLOSE" "$WINDOW"
  wait_player_exit
  [ "$EXIT_STATUS" = 0 ] || fail "$2: exit status $EXIT_STATUS"
}

for form in "$STORY" "$STORY/dat" "$STORY/dat/1.txt" "../story/"; do
  launch_player_in "$WORK/elsewhere" "$form"
  expect_playing_in "$STORY" "v_or $form"
done
# A story whose dat folder or script is a link into another story plays from the
# folder named, where its slots then go, not from the link's target.
mkdir -p "$WORK/mine" "$WORK/yours/dat"
ln -s "$STORY/dat" "$WORK/mine/dat"
ln -s "$STORY/dat/1.txt" "$WORK/yours/dat/1.txt"
for story in mine yours; do
  for form in "$WORK/$story" "$WORK/$story/dat" "$WORK/$story/dat/1.txt" "../$story/dat/"; do
    launch_player_in "$WORK/elsewhere" "$form"
    expect_playing_in "$WORK/$story" "v_or $form"
  done
done
for form in "$WORK/森の話" "$WORK/森の話/DAT" "$WORK/森の話/DAT/1.TXT"; do
  launch_player_in "$WORK/elsewhere" --choose "$form"
  expect_playing_in "$WORK/森の話" "v_or --choose $form"
done
grep -q "^lastStoryFolder=" "$XDG_CONFIG_HOME/v_or/v_or.conf" || fail "the story folder was not remembered"

# A folder without a story is entered, and the missing-script box follows, as when
# the player is started there.
launch_player_in "$WORK/elsewhere" "$WORK/empty"
box=$(wait_for_window --name '^ZQ$')
[ -n "$box" ] || fail "no ZQ box for a folder without a story"
[ "$(readlink "/proc/$PLAYER_PID/cwd")" = "$WORK/empty" ] || fail "the folder without a story was not entered"
xdotool windowfocus --sync "$box" key Return
wait_player_exit
[ "$EXIT_STATUS" = 0 ] || fail "folder without a story: exit status $EXIT_STATUS"

launch_player_in "$WORK/elsewhere" "$WORK/nowhere"
box=$(wait_for_window --name '^v_or$')
[ -n "$box" ] || fail "no v_or box for a story that does not exist"
for window in $(xdotool search --onlyvisible --classname '^v_or$' 2>/dev/null); do
  [ "$(xdotool getwindowname "$window")" = v_or ] || fail "a window other than the box came"
done
sleep 0.3
xdotool windowfocus --sync "$box" key Return
wait_player_exit
[ "$EXIT_STATUS" = 1 ] || fail "story that does not exist: exit status $EXIT_STATUS"
echo "PASS"
