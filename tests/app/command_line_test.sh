#!/usr/bin/env bash
# The real program's answers that need no window: run with no display at all, as over
# ssh or in a package build. Usage: command_line_test.sh PATH_OF_V_OR VERSION
set -uo pipefail
VOR=$1
VERSION=$2
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export XDG_CONFIG_HOME="$WORK/config"
failures=0

# arguments (one string, split at spaces) | exit status | stdout's first line | stderr's first line
cases=(
  "--help|0|Usage: v_or [--choose] [--watch] [--at PLACE] [STORY]|"
  "-h|0|Usage: v_or [--choose] [--watch] [--at PLACE] [STORY]|"
  "--version|0|v_or $VERSION|"
  "--choose --help|0|Usage: v_or [--choose] [--watch] [--at PLACE] [STORY]|"
  "--bogus|2||v_or: unknown option \"--bogus\""
  "-platform offscreen|2||v_or: unknown option \"-platform\""
  "one two|2||v_or: more than one story: \"one\" and \"two\""
  "--choose one two|2||v_or: more than one story: \"one\" and \"two\""
  "--watch --at|2||v_or: --at needs a label or a line number"
)
for case in "${cases[@]}"; do
  IFS='|' read -r arguments status out err <<<"$case"
  # shellcheck disable=SC2086
  "$VOR" $arguments >"$WORK/out" 2>"$WORK/err"
  got=$?
  got_out=$(head -n1 "$WORK/out")
  got_err=$(head -n1 "$WORK/err")
  if [ "$got" != "$status" ] || [ "$got_out" != "$out" ] || [ "$got_err" != "$err" ]; then
    echo "FAIL: v_or $arguments: status $got, stdout \"$got_out\", stderr \"$got_err\"" \
      "(expected $status, \"$out\", \"$err\")"
    failures=$((failures + 1))
  fi
  # An error is followed by the usage; nothing is left in the user's configuration.
  if [ "$status" = 2 ] && ! grep -q '^Usage: v_or' "$WORK/err"; then
    echo "FAIL: v_or $arguments: no usage on stderr"
    failures=$((failures + 1))
  fi
done
[ -e "$XDG_CONFIG_HOME" ] && { echo "FAIL: the configuration was written"; failures=$((failures + 1)); }
[ "$failures" = 0 ] && echo PASS
exit $((failures > 0))
