#!/bin/sh
# Installs what is missing, builds Norvane into build/ and starts it.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh" build --target Norvane
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run: no display here; starting Norvane on a virtual X display (xvfb-run)."
    exec xvfb-run -a "$root/build/Norvane"
fi
exec "$root/build/Norvane"
