#!/bin/sh
# `norvane-wake --ticked` on a store of 10,000 ticked targets against a raw loop that sends every
# packet through one socket (the floor), a raw loop with a socket per packet, and Debian's
# `wakeonlan -f` on the same 10,000 targets, all to 127.0.0.1 port 9, side by side in one run
# inside a network namespace of its own. One batch per repetition, repetitions interleaved at
# random. Fails when norvane-wake needs more than the limit times the floor, or is less than the
# speed-up times faster than wakeonlan.
# Usage: bench/compare-wake-cli.sh [BUILD_DIR] [REPETITIONS]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
repetitions=${2:-31}
limit=1.3
speedup=10
count=10000

for program in "$build/wake_cli_bench" "$build/norvane-wake"; do
    if [ ! -x "$program" ]; then
        echo "compare-wake-cli: $program is missing; build it: cmake --build $build --target wake_cli_bench norvane-wake" >&2
        exit 2
    fi
done
wakeonlan=$(command -v wakeonlan || true)
if [ -z "$wakeonlan" ]; then
    echo "compare-wake-cli: wakeonlan is missing; install it (scripts/deps.sh or apt-get install wakeonlan)" >&2
    exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

# The same 10,000 distinct MAC addresses in the store (CR LF, as Norvane writes it) and in the file.
awk -v count="$count" -v store="$work/items.vns" -v wol="$work/targets.wol" 'BEGIN {
    for (i = 0; i < count; ++i) {
        mac = sprintf("02:00:00:%02X:%02X:%02X", int(i / 65536) % 256, int(i / 256) % 256, i % 256)
        printf "[target-%05d]\r\nchecked=1\r\nmac=%s\r\nbroadcast=127.0.0.1\r\n\r\n", i, mac > store
        printf "%s 127.0.0.1 9\n", mac > wol
    }
}'

NORVANE_WAKE="$build/norvane-wake" NORVANE_WAKE_STORE="$work/items.vns" \
WAKEONLAN="$wakeonlan" WAKEONLAN_FILE="$work/targets.wol" \
    "$root/tests/harness/netns-run.sh" "$build/wake_cli_bench" --benchmark_repetitions="$repetitions" \
    --benchmark_enable_random_interleaving=true --benchmark_out="$work/out.csv" --benchmark_out_format=csv

# Medians of the wall-clock time per 10,000 packets.
awk -F, -v limit="$limit" -v speedup="$speedup" '
    /"NorvaneWakeTicked\/10000[^"]*_median"/ { ours = $3; unit = $5 }
    /"WakeonlanFile\/10000[^"]*_median"/ { theirs = $3 }
    /"RawOneSocketLoop\/10000[^"]*_median"/ { floor = $3 }
    /"RawSocketLoop\/10000[^"]*_median"/ { perPacket = $3 }
    END {
        if (ours == "" || theirs == "" || floor == "" || perPacket == "" || floor == 0 || ours == 0) {
            print "compare-wake-cli: no medians found" > "/dev/stderr"; exit 2
        }
        printf "per 10,000 packets: norvane-wake --ticked %.2f %s, raw loop one socket %.2f %s, raw loop socket per packet %.2f %s, wakeonlan -f %.2f %s\n", ours, unit, floor, unit, perPacket, unit, theirs, unit
        printf "norvane-wake / one-socket loop: %.3f (limit %s); wakeonlan / norvane-wake: %.1f (at least %s)\n", ours / floor, limit, theirs / ours, speedup
        exit (ours / floor > limit || theirs / ours < speedup) ? 1 : 0
    }' "$work/out.csv"
