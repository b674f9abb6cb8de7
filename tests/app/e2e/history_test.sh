#!/usr/bin/env bash
# The history of pages in the real player: the wheel turned away and Page Up show the
# earlier pages exactly as they were drawn, and the choice taken after a "▶"; the wheel
# towards the reader past the newest page, a click, Escape and a right click close it;
# nothing in the story moves meanwhile, and a slot saved after it is the same as one
# saved before.
source "$(dirname "$0")/lib.sh" "$@"

export XDG_CONFIG_HOME="$WORK/config" VOR_TRACE_PAINT=1

start_x
make_story 'ページ一の一行目' 'ページ一の二行目' '' 'ページ二' '' '森の小道を行く@path' '川へ下る@river' \
  '@path' '小道に入った' '#Stop' '@river' '川に着いた' '#Stop'

# The text area, where pages show.
text_area() { convert "$SHOT" -crop "206x62+$ORIGIN_X+$((ORIGIN_Y + 128))" +repage "$WORK/$1.png"; }
same_text_area() {  # name what
  text_area now
  [ "$(compare -metric AE "$WORK/now.png" "$WORK/$1.png" null: 2>&1)" = 0 ] || fail "$2"
}
wheel() {  # 4: away from the reader, 5: towards
  xdotool mousemove $((ORIGIN_X + 100)) $((ORIGIN_Y + 150)) click "$1"
  sleep 0.5
}
press() {
  xdotool windowfocus --sync "$WINDOW" key --delay 80 "$@"
  sleep 0.5
}
last_history() { grep ' history ' "$WORK/player.log" | tail -n1 | cut -d' ' -f4-; }
save_slot() {  # slot
  click_at 100 150 3
  click_at 51 $((43 + 40 * $1))
  [ -f "$STORY/save$1.dat" ] || fail "slot $1 not saved"
}

start_player
click_at 100 150
shoot
text_area page1
wheel 5  # towards the reader: the second page
shoot
text_area page2
wheel 4
shoot
settles same_text_area page1 "the history does not show the first page as it was"
[ "$(last_history)" = "ページ一の一行目 / ページ一の二行目 / 履歴 1/1" ] || fail "history shows $(last_history)"
expect_colour_in 150 110 56 18 664422 "no history mark"
wheel 5  # past the newest: closed
shoot
settles same_text_area page2 "the live page is not back after the wheel"

click_at 100 150  # the menu
click_at 100 137  # 森の小道を行く
shoot
text_area live
save_slot 0
wheel 4
[ "$(last_history)" = "▶ 森の小道を行く / 履歴 3/3" ] || fail "history shows $(last_history)"
press Prior
[ "$(last_history)" = "ページ二 / 履歴 2/3" ] || fail "Page Up shows $(last_history)"
shoot
settles same_text_area page2 "the second page in the history"
press Prior Prior
[ "$(last_history)" = "ページ一の一行目 / ページ一の二行目 / 履歴 1/3" ] || fail "the oldest page: $(last_history)"
press Next
[ "$(last_history)" = "ページ二 / 履歴 2/3" ] || fail "Page Down shows $(last_history)"
click_at 100 150  # a click closes it and goes no further
shoot
settles same_text_area live "the live page after a click in the history"
for close in Escape right; do
  wheel 4
  if [ "$close" = Escape ]; then press Escape; else click_at 100 40 3; fi
  shoot
  settles same_text_area live "the live page after $close"
  expect_pixel 100 2 44FF88 "the data menu opened by $close"
done
save_slot 1
cmp -s "$STORY/save0.dat" "$STORY/save1.dat" || fail "a slot saved after the history differs"
"$X_CLOSE" "$WINDOW"
wait_player_exit
echo "PASS"
