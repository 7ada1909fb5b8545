#!/bin/sh
# Start-up side by side: the time from start to a visible window and the resident memory once it
# is shown, for Norvane, for a bare Qt window (the floor) and, when it is installed, for Debian's
# gwakeonlan. Runs alternate, each program once per round, on a virtual X display inside a network
# namespace of its own, so nothing here can reach a network. Norvane runs from a copy in a temporary
# program folder with four items and the start-up update check off.
# Usage: bench/compare-startup.sh [BUILD_DIR] [ROUNDS]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
rounds=${2:-7}

for program in Norvane bare_qt_window startup_probe; do
    if [ ! -x "$build/$program" ]; then
        echo "compare-startup: $build/$program is missing; build it: cmake --build $build" >&2
        exit 2
    fi
done
if [ "${NORVANE_IN_TEST_NETNS:-}" != "1" ]; then
    exec "$root/scripts/netns-run.sh" "$0" "$build" "$rounds"
fi

work=$(mktemp -d)
xvfb=""
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

mkdir -p "$work/program/Data"
cp "$build/Norvane" "$work/program/Norvane"
printf '[Main]\r\nCheckUpdOnRun=0\r\n\r\n' >"$work/program/Data/settings.vns"
for name in office-pc nas media-server workstation; do
    printf '[%s]\r\nchecked=1\r\nmac=02:00:00:00:00:01\r\nbroadcast=10.99.0.255\r\n\r\n' "$name"
done >"$work/program/Data/items.vns"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
tries=0
until [ -s "$work/display" ]; do
    tries=$((tries + 1))
    [ "$tries" -le 200 ] || { echo "compare-startup: Xvfb did not start" >&2; exit 1; }
    sleep 0.05
done
export DISPLAY=":$(cat "$work/display")"
export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home"
mkdir -p "$XDG_RUNTIME_DIR" "$HOME"
chmod 700 "$XDG_RUNTIME_DIR"

set -- "bare Qt window" "$build/bare_qt_window" \
       "Norvane" "$work/program/Norvane"
if command -v gwakeonlan >/dev/null 2>&1; then
    set -- "$@" "gwakeonlan" "$(command -v gwakeonlan)"
fi

# One line per run: label, milliseconds to the window, resident KiB.
round=0
while [ "$round" -lt "$rounds" ]; do
    round=$((round + 1))
    i=1
    while [ "$i" -lt "$#" ]; do
        eval "label=\${$i}; program=\${$((i + 1))}"
        figures=$("$build/startup_probe" "$program") || { echo "compare-startup: $label showed no window" >&2; exit 1; }
        printf '%s\t%s\n' "$label" "$figures" >>"$work/runs"
        i=$((i + 2))
    done
done

# Medians per program, and Norvane's ratios to the bare window.
sort -t "$(printf '\t')" -k1,1 "$work/runs" | awk -F '\t' '
    { split($2, f, " "); n[$1]++; ms[$1, n[$1]] = f[1]; kb[$1, n[$1]] = f[2] }
    function median(arr, label, count,    i, j, t, v) {
        for (i = 1; i <= count; i++) v[i] = arr[label, i]
        for (i = 1; i <= count; i++) for (j = i + 1; j <= count; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
        return count % 2 ? v[(count + 1) / 2] : (v[count / 2] + v[count / 2 + 1]) / 2
    }
    END {
        for (label in n) {
            m[label] = median(ms, label, n[label]); r[label] = median(kb, label, n[label])
            printf "%-16s window after %7.1f ms   resident %6.1f MB   (median of %d)\n", label, m[label], r[label] / 1024, n[label]
        }
        b = "bare Qt window"
        if (m[b] > 0 && r[b] > 0)
            printf "Norvane / bare Qt window: time %.2f, memory %.2f\n", m["Norvane"] / m[b], r["Norvane"] / r[b]
    }'
