#!/usr/bin/env bash
# Without dat/1.txt the player shows the "ZQ" box and ends once it is closed.
source "$(dirname "$0")/lib.sh" "$@"

start_x
STORY="$WORK/empty"
mkdir -p "$STORY"
launch_player
box=$(wait_for_window --name '^ZQ$')
[ -n "$box" ] || fail "no ZQ box"
sleep 0.3
xdotool windowfocus --sync "$box" key Return
wait_player_exit
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS"
echo "PASS"
