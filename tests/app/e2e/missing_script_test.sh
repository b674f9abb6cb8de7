#!/usr/bin/env bash
# Without dat/1.txt the player shows the "ZQ" box and ends once it is closed.
source "$(dirname "$0")/lib.sh" "$@"

start_x
STORY="$WORK/empty"
mkdir -p "$STORY"
(cd "$STORY" && exec "$VOR") >"$WORK/player.log" 2>&1 &
PLAYER_PID=$!
box=
for _ in $(seq 100); do
  box=$(xdotool search --onlyvisible --name '^ZQ$' 2>/dev/null | head -n1 || true)
  [ -n "$box" ] && break
  sleep 0.05
done
[ -n "$box" ] || fail "no ZQ box"
sleep 0.3
xdotool windowfocus --sync "$box" key Return
wait_player_exit
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS"
echo "PASS"
