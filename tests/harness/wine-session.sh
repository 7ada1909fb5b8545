#!/bin/sh
# Runs a command with one Wine server for its whole length: tests/harness/wine-session.sh PREFIX COMMAND...
# Inside a test namespace only (tests/harness/netns-run.sh), like tests/harness/wine-run.sh. Each Windows program
# then starts in a fraction of a second instead of bringing up a server of its own; the server ends
# with the command.
set -eu
if [ "$#" -lt 2 ]; then
    echo "usage: $0 PREFIX COMMAND [ARG...]" >&2
    exit 2
fi
if [ "${NORVANE_IN_TEST_NETNS:-}" != "1" ]; then
    echo "wine-session: run inside a network namespace of its own: tests/harness/netns-run.sh $0 $*" >&2
    exit 2
fi
prefix=$1
shift
server=/usr/lib/wine/wineserver
[ -x "$server" ] || server=$(command -v wineserver)
# The prefix first (made on first use), then a server that stays until it is told to end.
"$(dirname "$0")/wine-run.sh" "$prefix" cmd /c exit 0 || true
WINEPREFIX="$prefix" "$server" -w
WINEPREFIX="$prefix" "$server" -p
# Wine's own processes (services, the desktop) start with the first program and live as long as the
# server: they start here, holding nothing of the command's output open.
"$(dirname "$0")/wine-run.sh" "$prefix" cmd /c exit 0 </dev/null >/dev/null 2>&1 || true
status=0
"$@" || status=$?
WINEPREFIX="$prefix" "$server" -k || true
WINEPREFIX="$prefix" "$server" -w || true
exit "$status"
