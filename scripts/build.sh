#!/bin/sh
# Configures and builds one build folder: scripts/build.sh DIR [--target NAME]... [CMAKE OPTIONS...]
# (every target unless some are named).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1
shift
targets=""
while [ "${1:-}" = "--target" ]; do
    targets="$targets $2"
    shift 2
done
cmake -S "$root" -B "$root/$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
# shellcheck disable=SC2086
cmake --build "$root/$dir" ${targets:+--target $targets} -j "$(nproc)"
