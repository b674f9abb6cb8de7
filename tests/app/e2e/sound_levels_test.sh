#!/usr/bin/env bash
# The reader's sound levels in the real player, measured on what SDL's disk driver
# writes: the music volume scales the music and leaves the effects alone, the effects
# volume the other way round, and M silences even the music that already plays.
source "$(dirname "$0")/lib.sh" "$@"
command -v python3 >/dev/null || { echo "SKIP: python3 missing"; exit 77; }
DEMO="$(dirname "$0")/../../../demo/dat"
[ -f "$DEMO/asa.mid" ] && [ -f "$DEMO/water.wav" ] || { echo "SKIP: no demo media"; exit 77; }

export XDG_CONFIG_HOME="$WORK/config"
export XDG_DATA_HOME="$WORK/data"
export SDL_AUDIODRIVER=disk
export SDL_DISKAUDIOFILE="$WORK/out.raw"
mkdir -p "$XDG_CONFIG_HOME/v_or"

start_x

# RMS level in dB of full scale of 16-bit stereo from second $2 to second $3 of file $1.
level() {
  python3 - "$@" <<'PY'
import math, struct, sys
data = open(sys.argv[1], 'rb').read()
start, end = (int(float(s) * 44100) * 4 for s in sys.argv[2:4])
chunk = data[start:min(end, len(data)) // 4 * 4]
values = struct.unpack('<%dh' % (len(chunk) // 2), chunk)
mean = sum(v * v for v in values) / max(len(values), 1)
print('%.1f' % (10 * math.log10(mean / 32768.0 ** 2) if mean > 0 else -200.0))
PY
}

# Plays the story of line $1 for a few seconds at music volume $2, effects volume $3,
# muted $4; prints the level over seconds 0.5 to 2.5 of the output.
play() {
  printf '[sound]\nmusicVolume=%s\neffectsVolume=%s\nmuted=%s\n' "$2" "$3" "$4" >"$XDG_CONFIG_HOME/v_or/v_or.conf"
  make_story "$1" 'テキスト'
  cp "$DEMO/asa.mid" "$DEMO/water.wav" "$STORY/dat/"
  rm -f "$SDL_DISKAUDIOFILE"
  start_player
  sleep "${PLAY_SECONDS:-2.6}"
  "$X_CLOSE" "$WINDOW"
  wait_player_exit
  level "$SDL_DISKAUDIOFILE" 0.5 2.5
}

# Within a decibel and a half of the expected level.
near() {  # got expected what
  python3 -c "import sys; sys.exit(0 if abs($1 - ($2)) <= 1.5 else 1)" || fail "$3: $1 dB, expected $2 dB"
}

music100=$(play '#Midi asa.mid' 100 100 false)
music50=$(play '#Midi asa.mid' 50 100 false)
music25=$(play '#Midi asa.mid' 25 100 false)
musicEffects25=$(play '#Midi asa.mid' 100 25 false)
effects100=$(play '#Wave water.wav' 100 100 false)
effects50=$(play '#Wave water.wav' 100 50 false)
effects25=$(play '#Wave water.wav' 100 25 false)
effectsMusic25=$(play '#Wave water.wav' 25 100 false)
muted=$(play '#Midi asa.mid' 100 100 true)
echo "music at 100, 50, 25 %: $music100, $music50, $music25 dBFS; with the effects at 25 %: $musicEffects25 dBFS"
echo "effects at 100, 50, 25 %: $effects100, $effects50, $effects25 dBFS; with the music at 25 %: $effectsMusic25 dBFS"
echo "muted: $muted dBFS"
python3 -c "import sys; sys.exit(0 if $music100 > -40 and $effects100 > -40 else 1)" ||
  { echo "SKIP: no audible music or effect (no SoundFont?)"; exit 77; }
near "$music50" "$music100 - 6" "music at 50 %"
near "$music25" "$music100 - 12" "music at 25 %"
near "$musicEffects25" "$music100" "music with the effects at 25 %"
near "$effects50" "$effects100 - 6" "effects at 50 %"
near "$effects25" "$effects100 - 12" "effects at 25 %"
near "$effectsMusic25" "$effects100" "effects with the music at 25 %"
[ "$muted" = -200.0 ] || fail "muted, the output is at $muted dBFS"

# M while the music plays: silence from then on.
printf '[sound]\nmusicVolume=100\n' >"$XDG_CONFIG_HOME/v_or/v_or.conf"
make_story '#Midi asa.mid' 'テキスト'
cp "$DEMO/asa.mid" "$STORY/dat/"
rm -f "$SDL_DISKAUDIOFILE"
start_player
sleep 1
xdotool windowfocus --sync "$WINDOW" key m
sleep 2
"$X_CLOSE" "$WINDOW"
wait_player_exit
grep -q '^muted=true$' "$XDG_CONFIG_HOME/v_or/v_or.conf" || fail "M was not kept"
before=$(level "$SDL_DISKAUDIOFILE" 0.3 0.8)
after=$(level "$SDL_DISKAUDIOFILE" 2.0 2.8)
echo "M pressed: $before dBFS before, $after dBFS after"
python3 -c "import sys; sys.exit(0 if $before > -40 else 1)" || fail "no music before M: $before dBFS"
[ "$after" = -200.0 ] || fail "the music went on after M at $after dBFS"
echo "PASS"
