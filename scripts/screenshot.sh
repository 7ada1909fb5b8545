#!/bin/sh
# Renders the main window with a few sample items, offscreen, to docs/screenshot.png.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh" build --target Norvane --target norvane-screenshot
mkdir -p "$root/docs"
QT_QPA_PLATFORM=offscreen "$root/build/norvane-screenshot" "$root/build/Norvane" "$root/docs/screenshot.png"
echo "screenshot: $root/docs/screenshot.png"
