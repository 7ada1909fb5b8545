#!/bin/sh
# Runs a command with one Wine server whose programs show their windows on the current X display:
# scripts/wine-display-session.sh PREFIX COMMAND... inside scripts/x11-run.sh (and, like
# scripts/wine-session.sh, inside a test namespace). Windows programs see a display only this way.
set -eu
if [ -z "${DISPLAY:-}" ]; then
    echo "wine-display-session: no display; run it inside scripts/x11-run.sh" >&2
    exit 2
fi
NORVANE_WINE_DISPLAY=$DISPLAY
export NORVANE_WINE_DISPLAY
exec "$(dirname "$0")/wine-session.sh" "$@"
