#!/usr/bin/env bash
# Builds the Debian package from a build folder and checks what a distribution checks:
# the control fields, the exact file list with owners and modes, the manual pages, the
# changelog, the desktop entry, the metadata, the icons, the programs' versions, and
# lintian's verdict.
# Usage: package_test.sh BUILD_FOLDER VERSION
set -euo pipefail

BUILD=$(realpath "$1")
VERSION=$2
for tool in cpack dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool missing"; exit 77; }
done
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$WORK/out" >"$WORK/cpack.log" 2>&1 ||
  { cat "$WORK/cpack.log"; fail "cpack did not build the package"; }
arch=$(dpkg --print-architecture)
DEB="$WORK/out/v-or_${VERSION}_${arch}.deb"
[ -f "$DEB" ] || fail "no $(basename "$DEB") in: $(ls "$WORK/out")"
echo "package: $(basename "$DEB"), $(stat -c %s "$DEB") bytes"

# Control fields.
field() { dpkg-deb -f "$DEB" "$1"; }
while read -r name value; do
  [ "$(field "$name")" = "$value" ] || fail "$name is \"$(field "$name")\", expected \"$value\""
done <<EOT
Package v-or
Version $VERSION
Architecture $arch
Section games
Priority optional
EOT
for name in Maintainer Description Homepage Installed-Size; do
  [ -n "$(field "$name")" ] || fail "no $name field"
done
# Found by shlibdeps in the programs, and the three that are only loaded at run time.
depends=$(field Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//')
for package in libc6 libstdc++6 libqt6widgets6 libfluidsynth3 libsdl2-mixer-2.0-0 libjpeg62-turbo \
               qt6-qpa-plugins timgm6mb-soundfont fonts-ipafont-gothic; do
  grep -qxF "$package" <<<"$depends" || fail "Depends lacks $package: $(field Depends)"
done

# The toolkit's translations are only recommended: without them its texts are English.
recommends=$(field Recommends | tr ',' '\n' | sed 's/^ *//; s/ .*//')
grep -qxF qt6-translations-l10n <<<"$recommends" || fail "Recommends lacks qt6-translations-l10n: $(field Recommends)"

# The file list, exactly: every file with its mode and owner.
expected=$(sort <<EOT
-rwxr-xr-x ./usr/bin/v_or-check
-rwxr-xr-x ./usr/games/v_or
-rw-r--r-- ./usr/share/applications/v_or.desktop
-rw-r--r-- ./usr/share/doc/v-or/changelog.gz
-rw-r--r-- ./usr/share/doc/v-or/copyright
-rw-r--r-- ./usr/share/games/v-or/demo/dat/1.txt
-rw-r--r-- ./usr/share/games/v-or/demo/dat/asa.mid
-rw-r--r-- ./usr/share/games/v-or/demo/dat/bird.wav
-rw-r--r-- ./usr/share/games/v-or/demo/dat/chime.wav
-rw-r--r-- ./usr/share/games/v-or/demo/dat/field.jpg
-rw-r--r-- ./usr/share/games/v-or/demo/dat/forest.jpg
-rw-r--r-- ./usr/share/games/v-or/demo/dat/night.bmp
-rw-r--r-- ./usr/share/games/v-or/demo/dat/river.bmp
-rw-r--r-- ./usr/share/games/v-or/demo/dat/village.jpg
-rw-r--r-- ./usr/share/games/v-or/demo/dat/water.wav
-rw-r--r-- ./usr/share/games/v-or/demo/dat/yoru.mid
-rw-r--r-- ./usr/share/icons/hicolor/128x128/apps/v_or.png
-rw-r--r-- ./usr/share/icons/hicolor/256x256/apps/v_or.png
-rw-r--r-- ./usr/share/icons/hicolor/32x32/apps/v_or.png
-rw-r--r-- ./usr/share/icons/hicolor/48x48/apps/v_or.png
-rw-r--r-- ./usr/share/icons/hicolor/64x64/apps/v_or.png
-rw-r--r-- ./usr/share/icons/hicolor/scalable/apps/v_or.svg
-rw-r--r-- ./usr/share/lintian/overrides/v-or
-rw-r--r-- ./usr/share/man/man1/v_or-check.1.gz
-rw-r--r-- ./usr/share/man/man6/v_or.6.gz
-rw-r--r-- ./usr/share/metainfo/io.github.v_or.metainfo.xml
EOT
)
dpkg-deb -c "$DEB" >"$WORK/contents"
actual=$(awk '$1 !~ /^d/ {print $1, $6}' "$WORK/contents" | sort)
diff <(echo "$expected") <(echo "$actual") || fail "file list differs (< expected, > package)"
awk '$2 != "root/root" {print; bad = 1} $1 ~ /^d/ && $1 != "drwxr-xr-x" {print; bad = 1} END {exit bad}' \
  "$WORK/contents" || fail "entries above are not root's, or are directories not 0755"

ROOT="$WORK/root"
dpkg-deb -x "$DEB" "$ROOT"
share="$ROOT/usr/share"

# The demo story is the one in the source tree, whole, and no slot file came with it.
SOURCE=$(cd "$(dirname "$0")/../.." && pwd)
diff -r "$SOURCE/demo/dat" "$share/games/v-or/demo/dat" || fail "the installed demo differs from demo/dat"
env -u DISPLAY "$ROOT/usr/bin/v_or-check" "$share/games/v-or/demo" >"$WORK/demo-check.txt" ||
  { cat "$WORK/demo-check.txt"; fail "v_or-check finds faults in the installed demo"; }

# Compressed as Debian wants (no name or time stamp inside), and the changelog's newest
# entry is this version.
for file in man/man1/v_or-check.1.gz man/man6/v_or.6.gz doc/v-or/changelog.gz; do
  gzip -t "$share/$file" || fail "$file is no gzip file"
  [ "$(od -An -tu1 -j3 -N1 "$share/$file" | tr -d ' ')" = 0 ] || fail "$file keeps a name or time stamp"
done
changelog_version=$(zcat "$share/doc/v-or/changelog.gz" | head -n1 | sed -n 's/^v-or (\([^)]*\)).*/\1/p')
[ "$changelog_version" = "$VERSION" ] || fail "the changelog starts with \"$changelog_version\", not $VERSION"

# Manual pages: they render without warnings and say what the programs take.
if command -v man >/dev/null; then
  render() { LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$1" 2>"$WORK/man.err"; }
  render "$share/man/man6/v_or.6.gz" >"$WORK/v_or.txt"
  render "$share/man/man1/v_or-check.1.gz" >"$WORK/v_or-check.txt"
  [ ! -s "$WORK/man.err" ] || { cat "$WORK/man.err"; fail "the manual pages give warnings"; }
  while IFS='|' read -r page text; do
    grep -qF -- "$text" "$WORK/$page.txt" || fail "man $page does not say \"$text\""
  done <<EOT
v_or|v_or [--choose] [--watch] [--at PLACE] [STORY]
v_or|Shift+R
v_or|--help
v_or|--version
v_or|Ctrl+Plus
v_or|Escape
v_or|save0.dat
v_or|/usr/share/games/v-or/demo
v_or|read-*.marks
v_or|EXIT STATUS
v_or-check|v_or-check [--graph] [--watch] [--format=text|json] [--save FILE]
v_or-check|--watch
v_or-check|--version
EOT
else
  echo "man missing: manual pages not rendered"
fi

# The desktop entry.
desktop="$share/applications/v_or.desktop"
for line in 'Exec=v_or --choose %f' 'Icon=v_or' 'Name[ja]=' 'Comment[ja]=' 'Keywords=' 'Keywords[ja]='; do
  grep -qF -- "$line" "$desktop" || fail "the desktop entry lacks $line"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate"
fi

# The metadata names this release.
metainfo="$share/metainfo/io.github.v_or.metainfo.xml"
grep -qF "<release version=\"$VERSION\"" "$metainfo" || fail "the metadata does not name release $VERSION"
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
fi

# Icons are PNG files of the size their folder says.
for size in 32 48 64 128 256; do
  icon="$share/icons/hicolor/${size}x${size}/apps/v_or.png"
  read -r width height < <(od -An -tu4 --endian=big -j16 -N8 "$icon")
  [ "$width $height" = "$size $size" ] || fail "$icon is $width x $height"
done

# Both programs say the version, with no display.
[ "$(env -u DISPLAY "$ROOT/usr/bin/v_or-check" --version)" = "v_or-check $VERSION" ] || fail "v_or-check --version"
if grep -qa -- '--version' "$ROOT/usr/games/v_or"; then
  env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 "$ROOT/usr/games/v_or" --version | grep -qF "$VERSION" ||
    fail "v_or --version does not print $VERSION"
else
  echo "v_or takes no --version: not checked"
fi

if command -v lintian >/dev/null; then
  lintian --fail-on error --display-info "$DEB" || fail "lintian reports errors"
else
  echo "lintian missing: not run"
fi
echo "package checked"
