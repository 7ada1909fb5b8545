#!/bin/sh
# Renders data/icons/norvane.svg to the committed PNGs at the desktop's usual icon sizes; run it
# after changing the drawing (needs rsvg-convert, from librsvg2-bin).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
for size in 16 22 24 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" "$root/data/icons/norvane.svg" -o "$root/data/icons/norvane-$size.png"
done
