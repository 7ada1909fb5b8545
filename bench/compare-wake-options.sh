#!/bin/sh
# `norvane-wake --file` with 10,000 lines against `norvane-wake --ticked` on 10,000 stored targets
# (the same MACs and destinations, to 127.0.0.1 port 9), and `norvane-wake --ticked --ethernet` on
# those targets against a raw loop that sends 10,000 frames of EtherType 0x0842 through one socket,
# both through the namespace's v0, side by side in one run inside a network namespace of its own.
# One batch per repetition, repetitions interleaved at random. Fails when either needs more than
# the limit times what it is compared with.
# Usage: bench/compare-wake-options.sh [BUILD_DIR] [REPETITIONS]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
repetitions=${2:-31}
limit=1.3
count=10000

for program in "$build/wake_options_bench" "$build/norvane-wake"; do
    if [ ! -x "$program" ]; then
        echo "compare-wake-options: $program is missing; build it: cmake --build $build --target wake_options_bench norvane-wake" >&2
        exit 2
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

# The same 10,000 distinct MAC addresses in the store (CR LF, as Norvane writes it) and in the list.
awk -v count="$count" -v store="$work/items.vns" -v list="$work/macs.txt" 'BEGIN {
    for (i = 0; i < count; ++i) {
        mac = sprintf("02:00:00:%02X:%02X:%02X", int(i / 65536) % 256, int(i / 256) % 256, i % 256)
        printf "[target-%05d]\r\nchecked=1\r\nmac=%s\r\nbroadcast=127.0.0.1\r\n\r\n", i, mac > store
        printf "%s 127.0.0.1\n", mac > list
    }
}'

NORVANE_WAKE="$build/norvane-wake" NORVANE_WAKE_STORE="$work/items.vns" NORVANE_WAKE_LIST="$work/macs.txt" \
    "$root/tests/harness/netns-run.sh" "$build/wake_options_bench" --benchmark_repetitions="$repetitions" \
    --benchmark_enable_random_interleaving=true --benchmark_out="$work/out.csv" --benchmark_out_format=csv

# Medians of the wall-clock time per 10,000 packets.
awk -F, -v limit="$limit" '
    /"NorvaneWakeTicked\/10000[^"]*_median"/ { ticked = $3; unit = $5 }
    /"NorvaneWakeFile\/10000[^"]*_median"/ { file = $3 }
    /"NorvaneWakeEthernet\/10000[^"]*_median"/ { ethernet = $3 }
    /"RawFrameLoop\/10000[^"]*_median"/ { frames = $3 }
    END {
        if (ticked == "" || file == "" || ethernet == "" || frames == "" || ticked == 0 || frames == 0) {
            print "compare-wake-options: no medians found" > "/dev/stderr"; exit 2
        }
        printf "per 10,000 packets: --file %.2f %s, --ticked %.2f %s; --ethernet %.2f %s, raw frame loop %.2f %s\n", file, unit, ticked, unit, ethernet, unit, frames, unit
        printf "--file / --ticked: %.3f (limit %s); --ethernet / raw frame loop: %.3f (limit %s)\n", file / ticked, limit, ethernet / frames, limit
        exit (file / ticked > limit || ethernet / frames > limit) ? 1 : 0
    }' "$work/out.csv"
