#!/bin/sh
# norvane-wake.exe under wine64 waking 10,000 ticked targets, side by side with the Linux build on
# the same store, to 127.0.0.1 port 9, rounds interleaved, inside a network namespace of its own.
# Wine's start-up is timed too (norvane-wake.exe --version), so that its share is told apart.
# Usage: bench/compare-wake-windows.sh [LINUX_BUILD] [WINDOWS_BUILD] [ROUNDS]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
linux=$(cd "${1:-"$root/build"}" && pwd)
windows=$(cd "${2:-"$root/build-windows-x64"}" && pwd)
rounds=${3:-11}
count=10000

for program in "$linux/norvane-wake" "$windows/norvane-wake.exe"; do
    if [ ! -f "$program" ]; then
        echo "compare-wake-windows: $program is missing; scripts/build.sh build and scripts/build-windows.sh x64 make it" >&2
        exit 2
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
awk -v count="$count" -v store="$work/items.vns" 'BEGIN {
    for (i = 0; i < count; ++i) {
        mac = sprintf("02:00:00:%02X:%02X:%02X", int(i / 65536) % 256, int(i / 256) % 256, i % 256)
        printf "[target-%05d]\r\nchecked=1\r\nmac=%s\r\nbroadcast=127.0.0.1\r\n\r\n", i, mac > store
    }
}'

cat >"$work/rounds.py" <<'PY'
import random, statistics, subprocess, sys, time
rounds, linux, wine, store = int(sys.argv[1]), sys.argv[2], sys.argv[3].split(), sys.argv[4]
commands = {
    "linux": [linux, "--ticked", "--store", store],
    "wine": wine + ["--ticked", "--store", store],
    "wine start-up": wine + ["--version"],
}
times = {name: [] for name in commands}
for _ in range(rounds):
    order = list(commands)
    random.shuffle(order)
    for name in order:
        start = time.perf_counter()
        subprocess.run(commands[name], check=True, stdout=subprocess.DEVNULL)
        times[name].append(time.perf_counter() - start)
median = {name: statistics.median(values) for name, values in times.items()}
print(f"per {10000:,} packets, medians of {rounds} rounds:")
print(f"  norvane-wake (Linux)            {median['linux'] * 1000:8.1f} ms")
print(f"  norvane-wake.exe under wine64   {median['wine'] * 1000:8.1f} ms")
print(f"  wine64 start-up (--version)     {median['wine start-up'] * 1000:8.1f} ms")
print(f"wine / Linux: {median['wine'] / median['linux']:.2f}; "
      f"without wine's start-up: {(median['wine'] - median['wine start-up']) / median['linux']:.2f}")
PY

# One Wine server for the whole run, as a Windows session has one.
"$root/tests/harness/netns-run.sh" "$root/tests/harness/wine-session.sh" "$windows/wine" \
    python3 "$work/rounds.py" "$rounds" "$linux/norvane-wake" \
    "$root/tests/harness/wine-run.sh $windows/wine $windows/norvane-wake.exe" "$work/items.vns"
