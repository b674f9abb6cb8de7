#!/usr/bin/env bash
# Skipping in the real player, with the slot files as witness: a story read to its end,
# started again, goes with Ctrl held to its first menu and stops there, saving what a
# click-through saves; an edited line stops the skip; Tab skips until Tab again; read
# marks live in the user's data folder, and a damaged marks file is replaced quietly.
source "$(dirname "$0")/lib.sh" "$@"

export XDG_CONFIG_HOME="$WORK/config"
export XDG_DATA_HOME="$WORK/data"
MARKS_DIR="$XDG_DATA_HOME/v_or"

start_x
story_lines() {  # the text of line 8 (七)
  make_story '#Cg pic.bmp' '一' '二' '三' '四' '' '五' '六' "$1" '八' '' '九' '十' '' \
    '右@r' '左@l' '@r' '右の道' '#Goto @end' '@l' '左の道' '@end' '終わり'
  convert -size 40x30 xc:'#FF0000' "BMP3:$STORY/dat/pic.bmp"
}
story_lines '七'
press() {  # keys...
  xdotool windowfocus --sync "$WINDOW" key --delay 60 "$@"
  sleep 0.5
}
hold_ctrl() {  # seconds
  xdotool windowfocus --sync "$WINDOW" keydown ctrl
  sleep "$1"
  xdotool keyup ctrl
  sleep 0.3
}
save_slot() {  # slot: opens the data menu with Escape and clicks the save button
  rm -f "$STORY/save$1.dat"
  press Escape
  click_at 51 $((43 + 40 * $1))
  [ -f "$STORY/save$1.dat" ] || fail "save$1.dat not written"
}
count_field() { int32_at "$STORY/save$1.dat" "$2"; }

# The first reading, by keys, to the end of the story.
start_player
press space space space space space space space space space  # 二 to 十
press space                                                  # the menu
save_slot 1
[ "$(byte_at "$STORY/save1.dat" 2260)" = 1 ] || fail "the click-through did not reach the menu"
press 1      # 右の道, by the tick after the choice
press space  # 終わり, by the tick after the jump
press space  # the end
wait_player_exit
ls "$MARKS_DIR"/read-*.marks >/dev/null 2>&1 || fail "no read marks in $MARKS_DIR"
ls "$STORY" | grep -qv -e '^dat$' -e '^save' && fail "something written in the story folder: $(ls "$STORY")"

# Again, Ctrl held: the menu well within the hold, the same slot as the click-through.
start_player
hold_ctrl 0.9
save_slot 0
cmp "$STORY/save0.dat" "$STORY/save1.dat" || fail "the slot after skipping differs from the slot after clicking"
"$X_CLOSE" "$WINDOW"
wait_player_exit

# Line 七 edited: the skip shows it and stops there; Tab then goes on to the menu.
story_lines '七、書き直した'
start_player
hold_ctrl 0.9
save_slot 2
[ "$(count_field 2 0)" = 9 ] || fail "CurrentLine $(count_field 2 0) after skipping to the edited line, expected 9"
[ "$(count_field 2 260)" = 3 ] || fail "MessageLineCount $(count_field 2 260), expected 3 (五 六 七)"
press Tab
sleep 1
save_slot 0
cmp "$STORY/save0.dat" "$STORY/save1.dat" || fail "Tab did not skip on to the menu"
"$X_CLOSE" "$WINDOW"
wait_player_exit

# A damaged marks file: replaced at the end of the run, without a box.
marks=$(ls "$MARKS_DIR"/read-*.marks)
printf 'not a marks file' >"$marks"
start_player
[ -z "$(xdotool search --onlyvisible --name '^v_or$' 2>/dev/null)" ] || fail "a box about the marks file"
hold_ctrl 0.5
save_slot 2
[ "$(count_field 2 0)" = 3 ] || fail "CurrentLine $(count_field 2 0) with the marks lost, expected 3: the skip stops at 二"
"$X_CLOSE" "$WINDOW"
wait_player_exit
[ "$(head -c 8 "$marks")" = "$(printf 'VORREAD\001')" ] || fail "the damaged marks file was not replaced"

# Unread lines with the preference set: Tab keeps skipping until Tab again.
mkdir -p "$XDG_CONFIG_HOME/v_or"
printf '[reading]\nskipUnread=true\n' >"$XDG_CONFIG_HOME/v_or/v_or.conf"
lines=()
for i in $(seq 1 400); do lines+=("行 $i"); done
make_story "${lines[@]}"
start_player
press Tab
sleep 1
press Tab
save_slot 0
first=$(count_field 0 0)
sleep 1
save_slot 1
[ "$first" -gt 5 ] || fail "Tab skipped only to line $first"
[ "$first" -lt 400 ] || fail "Tab did not stop at the second Tab"
[ "$(count_field 1 0)" = "$first" ] || fail "skipping went on after the second Tab: $first, then $(count_field 1 0)"
"$X_CLOSE" "$WINDOW"
wait_player_exit
echo "PASS"
