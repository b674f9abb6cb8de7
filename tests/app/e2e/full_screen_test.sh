#!/usr/bin/env bash
# Full screen and the window's size in the real player, on a 1024 x 768 screen: the
# title lists the story; F11 and Alt+Enter show the content four times over (824 x 760)
# centred on black, a click on a choice there picks it, and the same key brings back
# the window as it was; full screen is remembered; at zoom 2 each pixel of a picture
# is a 2 x 2 block.
source "$(dirname "$0")/lib.sh" "$@"

export XDG_CONFIG_HOME="$WORK/config"
CONFIG="$XDG_CONFIG_HOME/v_or/v_or.conf"

start_x 1024x768
make_story '#Cg check.bmp' '一行目' '' '赤@red' '青@blue' '@red' '赤を選んだ' '#Stop' '@blue' '青を選んだ' '#Stop'
# Red and blue pixels in turn, 8 x 8: any smoothing shows as a third colour.
convert -size 2x2 xc:'#FF0000' -fill '#0000FF' -draw 'point 1,0' -draw 'point 0,1' -write mpr:tile +delete \
  -size 8x8 tile:mpr:tile BMP3:"$STORY/dat/check.bmp"

geometry() { xwininfo -id "$WINDOW" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
  /Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h "+" x "+" y}'; }
expect_geometry() {  # WxH+X+Y what
  local deadline=$((SECONDS + 5))
  until [ "$(geometry)" = "$1" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "window is $(geometry) $2, expected $1"
    sleep 0.2
  done
  ORIGIN_X=$(xwininfo -id "$WINDOW" | awk '/Absolute upper-left X/ {print $4}')
  ORIGIN_Y=$(xwininfo -id "$WINDOW" | awk '/Absolute upper-left Y/ {print $4}')
}
press() {
  xdotool windowfocus --sync "$WINDOW" key --delay 80 "$@"
  sleep 0.6
}

start_player
title=$(xprop -id "$WINDOW" _NET_WM_NAME | sed 's/.*= //')
[ "$title" = '"story — v_or"' ] || fail "window title is $title"
windowed=$(geometry)
[ "${windowed%%+*}" = 206x190 ] || fail "window at start is $windowed"

for key in F11 alt+Return; do
  press "$key"
  expect_geometry 1024x768+0+0 "in full screen after $key"
  shoot
  # The content at 4x from (100, 4): picture area, text area, black round it.
  expect_pixel 50 384 000000 "black left of the content ($key)"
  expect_pixel 974 384 000000 "black right of the content ($key)"
  expect_pixel 104 8 44FF88 "picture area's corner at 4x ($key)"
  expect_pixel 99 8 000000 "nothing left of the picture area ($key)"
  expect_pixel 104 760 664422 "text area's bottom at 4x ($key)"
  expect_pixel 104 765 000000 "nothing below the text area ($key)"
  # The 8 x 8 picture, centred in the picture area, at 4x.
  pic_x=$((100 + 4 * (-1 + 100))) pic_y=$((4 + 4 * (-1 + 60)))
  expect_pixel "$pic_x" "$pic_y" FF0000 "picture's first pixel ($key)"
  expect_pixel $((pic_x + 3)) $((pic_y + 3)) FF0000 "the same pixel's 4x4 block ($key)"
  expect_pixel $((pic_x + 4)) "$pic_y" 0000FF "the next pixel ($key)"
  press "$key"
  expect_geometry "$windowed" "back from full screen ($key)"
done
grep -q '^fullScreen=false$' "$CONFIG" || fail "windowed state not remembered: $(cat "$CONFIG")"

# A choice picked with the mouse in full screen.
press space  # the menu
press F11
expect_geometry 1024x768+0+0 "in full screen for the menu"
grep -q '^fullScreen=true$' "$CONFIG" || fail "full screen not remembered: $(cat "$CONFIG")"
# The second choice stands at client (6, 145), 195 x 14, in a one-column menu.
click_at $((100 + 4 * 100)) $((4 + 4 * 150))
shoot
expect_colour_in 100 $((4 + 4 * 131)) 824 220 FFDDBB "a line after the choice"
press Escape
click_at $((100 + 4 * 50)) $((4 + 4 * 40))  # セーブ ０ at 4x
[ -f "$STORY/save0.dat" ] || fail "the save button missed at 4x"
[ "$(int32_at "$STORY/save0.dat" 0)" = 10 ] || fail "CurrentLine $(int32_at "$STORY/save0.dat" 0): not after 青を選んだ"
"$X_CLOSE" "$WINDOW"
wait_player_exit

# The next start is in full screen; F11 leaves it for the window at its zoom.
start_player
expect_geometry 1024x768+0+0 "full screen remembered"
press F11
expect_geometry "$windowed" "windowed after a start in full screen"

# Zoom 2: each source pixel is a 2 x 2 block, and only the picture's two colours show.
press ctrl+plus
expect_geometry "412x380+${windowed#*+}" "at zoom 2"
pic_x=$((2 * 99)) pic_y=$((2 * 59))
settles colour_in "$pic_x" "$pic_y" 16 16 FF0000 || fail "no picture at zoom 2"
crop() { convert "$SHOT" -crop "16x16+$((ORIGIN_X + pic_x))+$((ORIGIN_Y + pic_y))" +repage "$@"; }
colours=$(crop -depth 8 -format %k info:)
[ "$colours" = 2 ] || fail "the picture at zoom 2 has $colours colours: smoothed"
crop "$WORK/crop.png"
convert "$WORK/crop.png" -sample 50% -sample 200% "$WORK/blocks.png"
[ "$(compare -metric AE "$WORK/crop.png" "$WORK/blocks.png" null: 2>&1)" = 0 ] || fail "pixels are not 2 x 2 blocks"
convert "$WORK/crop.png" -sample 50% -depth 8 txt:- | grep -c 'FF0000' | grep -qx 32 || fail "not a checkerboard at 2x"
"$X_CLOSE" "$WINDOW"
wait_player_exit
echo "PASS"
