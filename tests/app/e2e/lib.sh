# Shared by the end-to-end tests: a private Xvfb, the player started in a story folder,
# clicks at client coordinates, and pixel checks on screenshots.
# Usage from a test: source lib.sh "$@"  (arguments: path of v_or, path of x_close)
set -euo pipefail

VOR=$(realpath "$1")
X_CLOSE=$(realpath "$2")
for tool in Xvfb xdotool import convert xwininfo; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool missing"; exit 77; }
done

WORK=$(mktemp -d)
XVFB_PID=
PLAYER_PID=
cleanup() {
  [ -n "$PLAYER_PID" ] && kill -9 "$PLAYER_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  [ -n "${KEEP_WORK:-}" ] && echo "kept $WORK" || rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [ -n "${SHOT:-}" ] && [ -f "$SHOT" ] && cp "$SHOT" "${TMPDIR:-/tmp}/v_or-e2e-failure.png" &&
    echo "last screenshot: ${TMPDIR:-/tmp}/v_or-e2e-failure.png" >&2
  exit 1
}

start_x() {  # [WxH of the screen, 640x480 unless given]
  # Xvfb picks a free display itself and tells which on the given descriptor; it keeps
  # serving between one program and the next (-noreset).
  Xvfb -displayfd 9 -screen 0 "${1:-640x480}x24" -nolisten tcp -noreset 9>"$WORK/display" 2>"$WORK/xvfb.log" &
  XVFB_PID=$!
  for _ in $(seq 100); do
    [ -s "$WORK/display" ] && break
    sleep 0.05
  done
  [ -s "$WORK/display" ] || fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$WORK/display")"
}

# A story folder under $WORK; dat/1.txt from UTF-8 lines (converted to Shift-JIS, CR LF).
make_story() {
  STORY="$WORK/story"
  mkdir -p "$STORY/dat"
  printf '%s\r\n' "$@" | iconv -f UTF-8 -t CP932 >"$STORY/dat/1.txt"
}

# Prints the first visible window that `xdotool search` finds with these arguments,
# waiting up to 5 s; prints nothing when none comes.
wait_for_window() {
  local found=
  for _ in $(seq 100); do
    found=$(xdotool search --onlyvisible "$@" 2>/dev/null | head -n1 || true)
    [ -n "$found" ] && break
    sleep 0.05
  done
  echo "$found"
}

# Starts the player in $STORY.
launch_player() {
  launch_player_in "$STORY"
}

# Starts the player in folder $1 with the remaining arguments.
launch_player_in() {
  local folder=$1
  shift
  (cd "$folder" && exec "$VOR" "$@") >"$WORK/player.log" 2>&1 &
  PLAYER_PID=$!
}

start_player() {
  launch_player
  WINDOW=$(wait_for_window --classname '^v_or$')
  [ -n "$WINDOW" ] || fail "no player window"
  ORIGIN_X=$(xwininfo -id "$WINDOW" | awk '/Absolute upper-left X/ {print $4}')
  ORIGIN_Y=$(xwininfo -id "$WINDOW" | awk '/Absolute upper-left Y/ {print $4}')
  sleep 0.5  # the first paint, the main loop and the first automatic step
}

# Waits up to 5 s for the player to end; sets EXIT_STATUS.
wait_player_exit() {
  for _ in $(seq 100); do
    kill -0 "$PLAYER_PID" 2>/dev/null || break
    sleep 0.05
  done
  kill -0 "$PLAYER_PID" 2>/dev/null && fail "the player did not end"
  EXIT_STATUS=0
  wait "$PLAYER_PID" || EXIT_STATUS=$?
  PLAYER_PID=
}

# Client coordinates of the window.
click_at() {  # x y [button]
  xdotool mousemove $((ORIGIN_X + $1)) $((ORIGIN_Y + $2)) click "${3:-1}"
  sleep 0.6  # longer than the double-click interval, and the automatic step
}
double_click_at() {
  xdotool mousemove $((ORIGIN_X + $1)) $((ORIGIN_Y + $2)) click --repeat 2 --delay 60 1
  sleep 0.6
}
move_to() {
  xdotool mousemove $((ORIGIN_X + $1)) $((ORIGIN_Y + $2))
  sleep 0.3
}

shoot() {
  SHOT="$WORK/shot.png"
  import -window root "$SHOT"
}

# The colour at client (x, y) of the last screenshot, as RRGGBB.
pixel() {
  convert "$SHOT" -crop "1x1+$((ORIGIN_X + $1))+$((ORIGIN_Y + $2))" +repage -depth 8 -format '%[hex:u.p{0,0}]' info: |
    cut -c1-6
}
# A check of the screen takes fresh screenshots for a few seconds before it fails: on a
# loaded machine the window may paint late, and every state checked is one it settles in.
settles() {  # command...
  local deadline=$((SECONDS + 5))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.2
    shoot
  done
}
pixel_is() { local got; got=$(pixel "$1" "$2"); [ "${got^^}" = "${3^^}" ]; }
pixel_is_not() { ! pixel_is "$@"; }
colour_in() {  # x y w h RRGGBB
  convert "$SHOT" -crop "$3x$4+$((ORIGIN_X + $1))+$((ORIGIN_Y + $2))" +repage -depth 8 -format %c histogram:info: |
    grep -qi "#$5"
}
expect_pixel() {  # x y RRGGBB what
  settles pixel_is "$1" "$2" "$3" || fail "$4: pixel ($1,$2) is $(pixel "$1" "$2"), expected $3"
}
expect_not_pixel() {
  settles pixel_is_not "$1" "$2" "$3" || fail "$4: pixel ($1,$2) is $(pixel "$1" "$2")"
}
# Whether the colour occurs in the client rectangle x y w h of the screen.
expect_colour_in() {  # x y w h RRGGBB what
  settles colour_in "$@" || fail "$6: no #$5 in ($1,$2) $3x$4"
}

# Slot-file fields.
int32_at() { od -An -t d4 -j "$2" -N 4 "$1" | tr -d ' '; }
byte_at() { od -An -t u1 -j "$2" -N 1 "$1" | tr -d ' '; }
