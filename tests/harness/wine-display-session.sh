#!/bin/sh
# Runs a command with one Wine server whose programs show their windows on the current X display:
# tests/harness/wine-display-session.sh PREFIX COMMAND... inside tests/harness/x11-run.sh (and, like
# tests/harness/wine-session.sh, inside a test namespace). Windows programs see a display only this way.
set -eu
if [ -z "${DISPLAY:-}" ]; then
    echo "wine-display-session: no display; run it inside tests/harness/x11-run.sh" >&2
    exit 2
fi
NORVANE_WINE_DISPLAY=$DISPLAY
export NORVANE_WINE_DISPLAY
exec "$(dirname "$0")/wine-session.sh" "$@"
