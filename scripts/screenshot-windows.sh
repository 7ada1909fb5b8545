#!/bin/sh
# Shows Norvane.exe under wine64 with four sample items, from a program folder named "Stiahnuté", in
# a Wine desktop on a virtual X display, and saves its window to docs/screenshot-windows.png.
# The Wine desktop draws the window's frame as Windows does; the picture is taken with xwd once the
# desktop has stopped changing. Runs inside a network namespace of its own, with the start-up update
# check off.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-windows-x64
out=$root/docs/screenshot-windows.png
if [ "${NORVANE_IN_TEST_NETNS:-}" != "1" ]; then
    "$root/scripts/build-windows.sh" x64 --programs
    exec "$root/tests/harness/netns-run.sh" "$root/tests/harness/wine-session.sh" "$build/wine-screenshot" \
        "$root/scripts/screenshot-windows.sh"
fi

work=$(mktemp -d)
xvfb=""
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

folder="$work/Stiahnuté"
mkdir -p "$folder/Data"
cp "$build/Norvane.exe" "$folder/"
printf '[Main]\r\nCheckUpdOnRun=0\r\n\r\n' >"$folder/Data/settings.vns"
printf '%s\r\n' '[Office PC]' 'mac=00-1A-2B-3C-4D-5E' 'broadcast=192.168.1.255' 'checked=1' '' \
    '[Media server]' 'mac=00:1A:2B:3C:4D:6F' 'broadcast=192.168.1.255' 'checked=1' '' \
    '[NAS]' 'mac=001A2B3C4D7A' 'broadcast=192.168.2.255' 'checked=0' '' \
    '[Workshop]' 'mac=00-1A-2B-3C-4D-8B' 'broadcast=10.0.0.255' 'checked=1' '' >"$folder/Data/items.vns"

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
tries=0
until [ -s "$work/display" ]; do
    tries=$((tries + 1))
    [ "$tries" -le 200 ] || { echo "screenshot-windows: Xvfb did not start" >&2; exit 1; }
    sleep 0.05
done
DISPLAY=":$(cat "$work/display")"
export DISPLAY
export WINEPREFIX="$build/wine-screenshot" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LANG=C.UTF-8 LC_ALL=C.UTF-8
# Debian's Wine keeps its own fonts (Marlett for the caption buttons, Tahoma for the caption, MS Sans
# Serif) in its data folder and does not load them from there: the prefix gets them in its Fonts.
for font in /usr/share/wine/fonts/*.ttf; do
    if [ -e "$font" ]; then
        cp -n "$font" "$WINEPREFIX/drive_c/windows/Fonts/"
    fi
done
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64)

# A desktop of the window's own outer size: the program centres its window there, filling it.
(cd "$folder" && "$wine" explorer /desktop=Norvane,486x496 Norvane.exe) &
desktop=""
tries=0
while [ -z "$desktop" ]; do
    tries=$((tries + 1))
    [ "$tries" -le 300 ] || { echo "screenshot-windows: no Wine desktop within 30 s" >&2; exit 1; }
    sleep 0.1
    desktop=$(xwininfo -root -tree 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) "Norvane - Wine desktop".*/\1/p' | head -n 1)
done
# Drawn once two pictures half a second apart are the same.
tries=0
xwd -silent -id "$desktop" >"$work/before.xwd"
while :; do
    tries=$((tries + 1))
    [ "$tries" -le 60 ] || { echo "screenshot-windows: the window did not settle within 30 s" >&2; exit 1; }
    sleep 0.5
    xwd -silent -id "$desktop" >"$work/after.xwd"
    cmp -s "$work/before.xwd" "$work/after.xwd" && [ "$tries" -ge 4 ] && break
    mv "$work/after.xwd" "$work/before.xwd"
done
mkdir -p "$root/docs"
xwdtopnm "$work/after.xwd" 2>/dev/null | pnmtopng >"$out"
echo "screenshot: $out"
