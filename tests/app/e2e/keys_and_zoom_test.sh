#!/usr/bin/env bash
# The keyboard and the zoom in the real player: keys step the text, move through the
# choice menu, pick a choice by its digit and open and close the data menu without
# saving; Ctrl+Plus doubles the window, clicks at doubled coordinates hit the same
# controls, and the zoom is remembered; the screen's own factor doubles it alike.
source "$(dirname "$0")/lib.sh" "$@"

export XDG_CONFIG_HOME="$WORK/config"
CONFIG="$XDG_CONFIG_HOME/v_or/v_or.conf"

start_x
make_story '一行目' '二行目' '' '赤@red' '青@blue' '緑@green' '白@white' '黒@black' \
  '@red' '赤を選んだ' '#Stop' '@blue' '青を選んだ' '#Stop' '@green' '緑を選んだ' '#Stop' \
  '@white' '白を選んだ' '#Stop' '@black' '黒を選んだ' '#Stop'

window_size() { xwininfo -id "$WINDOW" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }
# The window manager may apply a new size a little later on a loaded machine.
expect_window_size() {  # WxH what
  local deadline=$((SECONDS + 5))
  until [ "$(window_size)" = "$1" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "window is $(window_size) $2"
    sleep 0.2
  done
}
press() {  # keys...
  xdotool windowfocus --sync "$WINDOW" key --delay 80 "$@"
  sleep 0.6  # the automatic step after a choice
}
no_slot_files() { ! ls "$STORY"/save*.dat >/dev/null 2>&1 || fail "a key wrote $(ls "$STORY"/save*.dat)"; }

start_player
expect_window_size 206x190 "at zoom 1"
[ -e "$CONFIG" ] && fail "configuration written without a zoom key"

press space  # the second line
shoot
expect_colour_in 7 146 193 14 FFDDBB "second line after Space"
press Return  # the page turns and the five choices open: four left, one right
press Down Down
shoot
expect_pixel 8 147 FFDDBB "second choice highlighted by the arrows"
press Up
shoot
expect_pixel 8 132 FFDDBB "first choice highlighted"
expect_pixel 8 147 664422 "second choice back to normal"
press 5  # the top of the right column: 黒
press Escape
shoot
expect_pixel 100 2 44CC88 "data menu opened by Escape"
press space Return KP_Enter 1 2 Down Up Next
no_slot_files
click_at 51 83  # セーブ １, with the mouse
slot1="$STORY/save1.dat"
[ "$(int32_at "$slot1" 0)" = 22 ] || fail "CurrentLine is $(int32_at "$slot1" 0), expected 22 (after 黒を選んだ)"
[ "$(byte_at "$slot1" 2260)" = 0 ] || fail "menu still active"
rm "$slot1"

# Zoom: twice the size, everything in its place.
press ctrl+plus
expect_window_size 412x380 "after Ctrl+Plus"
grep -q '^zoom=2$' "$CONFIG" || fail "zoom not remembered: $(cat "$CONFIG" 2>/dev/null)"
ORIGIN_X=$(xwininfo -id "$WINDOW" | awk '/Absolute upper-left X/ {print $4}')
ORIGIN_Y=$(xwininfo -id "$WINDOW" | awk '/Absolute upper-left Y/ {print $4}')
click_at 200 350 3  # right click on the text area
shoot
expect_pixel 200 4 44CC88 "data menu at 2x"
expect_pixel 100 2 44CC88 "data menu at 2x, top left"
click_at 102 246  # セーブ ２ at twice its place
[ -f "$STORY/save2.dat" ] || fail "click at 2x missed the save button"
shoot
expect_colour_in 14 262 386 28 FFDDBB "text at 2x"
"$X_CLOSE" "$WINDOW"
wait_player_exit

# The next start comes back at the remembered zoom; Ctrl+Minus goes back.
start_player
expect_window_size 412x380 "after a restart"
press ctrl+minus
expect_window_size 206x190 "after Ctrl+Minus"
grep -q '^zoom=1$' "$CONFIG" || fail "zoom 1 not remembered"
"$X_CLOSE" "$WINDOW"
wait_player_exit

# The screen's factor: the same window at twice the size, hit areas included.
export QT_SCALE_FACTOR=2
start_player
expect_window_size 412x380 "at scale factor 2"
press Escape
click_at 102 86  # セーブ ０
[ -f "$STORY/save0.dat" ] || fail "click at scale factor 2 missed the save button"
[ "$(int32_at "$STORY/save0.dat" 0)" = 1 ] || fail "CurrentLine in save0.dat"
"$X_CLOSE" "$WINDOW"
wait_player_exit
echo "PASS"
