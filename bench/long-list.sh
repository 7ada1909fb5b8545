#!/bin/sh
# The main window with long lists, on each toolkit: the first window with each count of items, then
# "Add item", a tick and "Delete item" on that list, each from the command to an idle window
# (bench/longlist/). The Qt window and Norvane.exe's under wine64 run on one virtual X display
# without a window manager, inside a network namespace of their own; each count runs in a process
# of its own with a deadline (LONG_LIST_DEADLINE seconds, 900 by default), so that a list that
# freezes the window costs that count alone.
# Usage: bench/long-list.sh [LINUX_BUILD] [WINDOWS_BUILD] [COUNT...]   (counts 1000 10000 100000)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
# Absolute: Wine takes its prefix, below the Windows build, only as an absolute path.
linux=$(cd "${1:-"$root/build"}" && pwd)
windows=$(cd "${2:-"$root/build-windows-x64"}" && pwd)
[ "$#" -gt 2 ] && shift 2 || set --
[ "$#" -gt 0 ] || set -- 1000 10000 100000
for program in "$linux/long_list_qt" "$windows/long_list_win32.exe"; do
    if [ ! -f "$program" ]; then
        echo "long-list: $program is missing; scripts/build.sh build and scripts/build-windows.sh x64 make it" >&2
        exit 2
    fi
done
if [ "${NORVANE_IN_TEST_NETNS:-}" != "1" ]; then
    exec "$root/tests/harness/netns-run.sh" "$root/tests/harness/x11-run.sh" --no-wm \
        "$root/tests/harness/wine-display-session.sh" "$windows/wine-bench" \
        "$root/bench/long-list.sh" "$linux" "$windows" "$@"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64)
export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home"
export WINEPREFIX="$windows/wine-bench" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LANG=C.UTF-8 LC_ALL=C.UTF-8
mkdir -p "$XDG_RUNTIME_DIR" "$HOME"
chmod 700 "$XDG_RUNTIME_DIR"
deadline=${LONG_LIST_DEADLINE:-900}

status=0
for count in "$@"; do
    mkdir -p "$work/qt-$count" "$work/win32-$count"
    timeout "$deadline" "$linux/long_list_qt" "$work/qt-$count" "$count" ||
        { echo "Qt     $count items: no idle window within $deadline s" && status=1; }
done
for count in "$@"; do
    if timeout "$deadline" "$wine" "$windows/long_list_win32.exe" "$work/win32-$count" "$count" >"$work/out"; then
        tr -d '\r' <"$work/out"
    else
        echo "Win32  $count items: no idle window within $deadline s" && status=1
    fi
done
exit "$status"
