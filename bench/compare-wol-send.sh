#!/bin/sh
# SendMagicPacket against a plain per-packet socket loop, 10,000 packets each to loopback, side by
# side in one run inside a network namespace of its own. One batch per repetition, repetitions
# interleaved at random, so that load from elsewhere hits both alike. Fails when the ratio of the
# median batch times exceeds the limit.
# Usage: bench/compare-wol-send.sh [BUILD_DIR] [REPETITIONS]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
repetitions=${2:-31}
limit=1.3

bench="$build/wol_send_bench"
if [ ! -x "$bench" ]; then
    echo "compare-wol-send: $bench is missing; build it with: cmake --build $build --target wol_send_bench" >&2
    exit 2
fi

out=$(mktemp)
trap 'rm -f "$out"' EXIT INT TERM
"$root/tests/harness/netns-run.sh" "$bench" --benchmark_repetitions="$repetitions" \
    --benchmark_enable_random_interleaving=true --benchmark_out="$out" --benchmark_out_format=csv

# Medians of the wall-clock time per 10,000 packets.
awk -F, -v limit="$limit" '
    /"SendMagicPacket\/10000[^"]*_median"/ { ours = $3; unit = $5 }
    /"RawSocketLoop\/10000[^"]*_median"/ { floor = $3 }
    END {
        if (ours == "" || floor == "" || floor == 0) { print "compare-wol-send: no medians found" > "/dev/stderr"; exit 2 }
        ratio = ours / floor
        printf "SendMagicPacket %.2f %s, raw loop %.2f %s per 10,000 packets: ratio %.3f (limit %s)\n", ours, unit, floor, unit, ratio, limit
        exit ratio > limit ? 1 : 0
    }' "$out"
