#!/usr/bin/env bash
# The demo story installed beside the player is offered on a first start: with nothing
# played yet, `v_or --choose` opens the chooser in the demo, and Return plays it.
source "$(dirname "$0")/lib.sh" "$@"

start_x
export XDG_CONFIG_HOME="$WORK/config"
mkdir -p "$WORK/home"

# The layout that installing makes below a prefix: the player in games/, the demo's
# dat/ folder in share/games/v-or/demo/.
PREFIX="$WORK/prefix"
DEMO="$PREFIX/share/games/v-or/demo"
mkdir -p "$PREFIX/games" "$DEMO"
cp "$VOR" "$PREFIX/games/v_or"
cp -r "$(dirname "$0")/../../../demo/dat" "$DEMO/"
VOR="$PREFIX/games/v_or"

CHOOSER_TITLE='物語のフォルダーを選んでください'
launch_player_in "$WORK/home" --choose
chooser=$(wait_for_window --name "$CHOOSER_TITLE")
[ -n "$chooser" ] || fail "no folder chooser; the player said: $(cat "$WORK/player.log")"
sleep 0.5  # the dialog lists its folder
xdotool windowfocus --sync "$chooser" key Return

window=
for _ in $(seq 100); do
  for candidate in $(xdotool search --onlyvisible --classname '^v_or$' 2>/dev/null); do
    case "$(xdotool getwindowname "$candidate" 2>/dev/null)" in
      v_or | "$CHOOSER_TITLE") ;;
      *) window=$candidate ;;
    esac
  done
  [ -n "$window" ] && break
  sleep 0.05
done
[ -n "$window" ] || fail "no player window after choosing; the player said: $(cat "$WORK/player.log")"
[ "$(readlink "/proc/$PLAYER_PID/cwd")" = "$DEMO" ] ||
  fail "the demo was not played: the player is in $(readlink "/proc/$PLAYER_PID/cwd")"
grep -qx "lastStoryFolder=$DEMO" "$WORK/config/v_or/v_or.conf" || fail "the demo is not remembered"
sleep 0.3
"$X_CLOSE" "$window"
wait_player_exit
[ "$EXIT_STATUS" = 0 ] || fail "after playing the demo: exit status $EXIT_STATUS"
echo "PASS"
