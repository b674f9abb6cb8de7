#!/usr/bin/env bash
# The window and the screen: at Xft.dpi 192 on a 1024 x 768 screen the window starts
# at twice its size and Ctrl+Plus stops at the zoom that fits (824 x 760); a zoom
# remembered from a larger screen comes back reduced; an error box opens centred over
# the player's window, not over the middle of the screen.
source "$(dirname "$0")/lib.sh" "$@"

export XDG_CONFIG_HOME="$WORK/config"
CONFIG="$XDG_CONFIG_HOME/v_or/v_or.conf"

window_size() { xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }
expect_window_size() {  # WxH what
  local deadline=$((SECONDS + 5))
  until [ "$(window_size "$WINDOW")" = "$1" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "window is $(window_size "$WINDOW") $2, expected $1"
    sleep 0.2
  done
}
press() {
  xdotool windowfocus --sync "$WINDOW" key --delay 80 "$@"
  sleep 0.6
}

start_x 1024x768
xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$(printf 'Xft.dpi:\t192\n')"
make_story '一行目' '#Cg broken.bmp' '二行目'
printf 'BM not a picture' >"$STORY/dat/broken.bmp"

start_player
expect_window_size 412x380 "at 192 dpi"
press ctrl+plus
expect_window_size 824x760 "after Ctrl+Plus"
press ctrl+plus
expect_window_size 824x760 "after Ctrl+Plus at the largest zoom that fits"
grep -q '^zoom=2$' "$CONFIG" || fail "zoom: $(cat "$CONFIG")"
"$X_CLOSE" "$WINDOW"
wait_player_exit

# A zoom from a larger screen is reduced, and kept for that screen.
sed -i 's/^zoom=2$/zoom=4/' "$CONFIG"
start_player
expect_window_size 824x760 "with zoom 4 remembered"
grep -q '^zoom=4$' "$CONFIG" || fail "the remembered zoom was overwritten"
press ctrl+0
expect_window_size 412x380 "after Ctrl+0"

# The broken picture's error box, over the window.
click_at 100 300
BOX=
for _ in $(seq 100); do
  BOX=$(xdotool search --onlyvisible --name '^v_or$' 2>/dev/null | grep -vx "$WINDOW" | head -n1 || true)
  [ -n "$BOX" ] && break
  sleep 0.05
done
[ -n "$BOX" ] || fail "no error box"
sleep 0.3
centre() { xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
  /Width:/ {w=$2} /Height:/ {h=$2} END {print int(x + w / 2), int(y + h / 2)}'; }
read -r wx wy < <(centre "$WINDOW")
read -r bx by < <(centre "$BOX")
[ $((bx > wx ? bx - wx : wx - bx)) -le 4 ] && [ $((by > wy ? by - wy : wy - by)) -le 4 ] ||
  fail "the box's centre ($bx, $by) is not the window's ($wx, $wy)"
echo "PASS"
