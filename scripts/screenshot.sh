#!/bin/sh
# Renders the main window with a few sample items, offscreen, to docs/screenshot.png.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" --target Norvane norvane-screenshot -j "$(nproc)"
mkdir -p "$root/docs"
QT_QPA_PLATFORM=offscreen "$root/build/norvane-screenshot" "$root/build/Norvane" "$root/docs/screenshot.png"
echo "screenshot: $root/docs/screenshot.png"
