#!/usr/bin/env bash
# Plays a small story in the real player: picture, text colours, a double-click, the
# data menu and two saves, a highlighted choice, a selection and "#End".
source "$(dirname "$0")/lib.sh" "$@"

start_x
make_story '#Cg pic.bmp' '一行目' '二行目' '三行目' '四行目' '' \
  'はい@yes' 'いいえ@no' '@yes' 'はいを選んだ' '#End' '@no' 'いいえを選んだ' '#Stop'
convert -size 40x30 xc:'#FF0000' "BMP3:$STORY/dat/pic.bmp"
start_player

# Client coordinates: both pages lie at (-1, -1), so the picture area's (x, y) is the
# client's (x - 1, y - 1).
shoot
expect_pixel 2 2 44FF88 "picture area"
expect_pixel 83 48 FF0000 "picture's top-left, centred"
expect_pixel 122 77 FF0000 "picture's bottom-right"
expect_pixel 82 48 44FF88 "left of the picture"
expect_pixel 123 77 44FF88 "right of the picture"
expect_pixel 83 78 44FF88 "below the picture"
expect_pixel 200 185 664422 "text area"
expect_colour_in 7 131 193 14 FFDDBB "first line's text"

double_click_at 100 175  # two lines at once
click_at 100 175         # the fourth
click_at 100 10 3        # right click on the picture area: the data menu
shoot
expect_pixel 100 2 44CC88 "data menu page"
expect_not_pixel 20 36 44CC88 "save button 0"
expect_pixel 116 36 44CC88 "load button 0 hidden without a slot file"
expect_pixel 116 76 44CC88 "load button 1 hidden without a slot file"

click_at 51 83  # セーブ １
slot1="$STORY/save1.dat"
[ "$(stat -c %s "$slot1")" = 2776 ] || fail "save1.dat is not 2776 bytes"
[ "$(int32_at "$slot1" 0)" = 5 ] || fail "CurrentLine is $(int32_at "$slot1" 0), expected 5"
[ "$(int32_at "$slot1" 260)" = 4 ] || fail "MessageLineCount is $(int32_at "$slot1" 260), expected 4"
[ "$(byte_at "$slot1" 2260)" = 0 ] || fail "ChoiceActive set"
[ "$(byte_at "$slot1" 2261)" = 7 ] && [ "$(dd if="$slot1" bs=1 skip=2262 count=7 2>/dev/null)" = pic.bmp ] ||
  fail "CurrentCg is not pic.bmp"
shoot
expect_pixel 2 2 44FF88 "play page back after saving"

click_at 100 175 3  # right click on the text area
shoot
expect_not_pixel 116 76 44CC88 "load button 1 shown for save1.dat"
expect_pixel 116 36 44CC88 "load button 0 still hidden"
click_at 103 163  # キャンセル
shoot
expect_pixel 2 2 44FF88 "play page back after cancel"

click_at 100 175  # the page turns and the menu opens
move_to 150 152   # over the second choice
shoot
expect_pixel 8 147 FFDDBB "highlighted caption's background"
expect_colour_in 6 145 195 14 664422 "highlighted caption's text"
expect_pixel 8 132 664422 "other caption's background"
expect_colour_in 6 130 195 14 FFDDBB "other caption's text"

click_at 150 152 3  # right click on a caption: the data menu
click_at 51 123     # セーブ ２
slot2="$STORY/save2.dat"
[ "$(stat -c %s "$slot2")" = 2776 ] || fail "save2.dat is not 2776 bytes"
[ "$(byte_at "$slot2" 2260)" = 1 ] || fail "ChoiceActive not saved"
[ "$(byte_at "$slot2" 265)$(byte_at "$slot2" 266)$(byte_at "$slot2" 267)" = 110 ] || fail "choice visibility"
[ "$(int32_at "$slot2" 1240)" = 195 ] || fail "one-column width is $(int32_at "$slot2" 1240)"
[ "$(int32_at "$slot2" 0)" = 8 ] || fail "CurrentLine after the menu is $(int32_at "$slot2" 0)"

click_at 150 152  # いいえ: to @no and its text
click_at 100 175  # "#Stop": nothing more; the next click does nothing
kill -0 "$PLAYER_PID" || fail "the player ended at #Stop"

# Load slot 1 back: four lines, no menu; two clicks run into the menu... then "#End"
# after choosing はい.
click_at 100 175 3
click_at 147 83  # ロード １
shoot
expect_pixel 83 48 FF0000 "picture back after loading"
click_at 100 175  # the menu again
click_at 100 137  # はい
click_at 100 175  # "#End"
wait_player_exit
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS after #End"
echo "PASS"
