#!/bin/sh
# Installs what is missing, builds Norvane into build/ and starts it.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" --target Norvane -j "$(nproc)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run: no display here; starting Norvane on a virtual X display (xvfb-run)."
    exec xvfb-run -a "$root/build/Norvane"
fi
exec "$root/build/Norvane"
