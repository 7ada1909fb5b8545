#!/bin/sh
# Runs a Windows program under wine64: tests/harness/wine-run.sh PREFIX PROGRAM [ARG...]
# PREFIX is a Wine prefix of the build's own, made on first use. Wine's server creates the sockets
# of every program in its prefix, in the network namespace it was started in: so the programs run
# only inside a test namespace (tests/harness/netns-run.sh), and the prefix's server ends with it.
set -eu
if [ "$#" -lt 2 ]; then
    echo "usage: $0 PREFIX PROGRAM [ARG...]" >&2
    exit 2
fi
if [ "${NORVANE_IN_TEST_NETNS:-}" != "1" ]; then
    echo "wine-run: Windows test programs run only inside a network namespace of their own:" >&2
    echo "wine-run: tests/harness/netns-run.sh $0 $*" >&2
    exit 2
fi
prefix=$1
shift
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64)
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LANG=C.UTF-8 LC_ALL=C.UTF-8
# Windows programs see no display unless a test of windows gives one (tests/harness/x11-run.sh).
unset WAYLAND_DISPLAY
if [ -n "${NORVANE_WINE_DISPLAY:-}" ]; then
    export DISPLAY="$NORVANE_WINE_DISPLAY"
else
    unset DISPLAY
fi
mkdir -p "$prefix"
# The first program makes the prefix; the others wait for it.
(
    flock 9
    if [ ! -f "$prefix/system.reg" ]; then
        "$wine" wineboot --init >/dev/null 2>&1
        "$(dirname "$wine")/wineserver" -w
    fi
) 9>"$prefix.lock"
exec "$wine" "$@"
