#!/usr/bin/env bash
# Closing the window ends the player with status 0 and leaves the slot files alone.
source "$(dirname "$0")/lib.sh" "$@"

start_x
make_story 'ひとこと' '#Stop'
for slot in 0 2; do head -c 2776 /dev/urandom >"$STORY/save$slot.dat"; done
before=$(cd "$STORY" && md5sum save*.dat)
start_player
"$X_CLOSE" "$WINDOW"
wait_player_exit
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS"
[ "$(cd "$STORY" && md5sum save*.dat)" = "$before" ] || fail "slot files changed"
echo "PASS"
