#!/bin/sh
# Start-up of the Windows window side by side: the time from start to a visible window, and the
# resident memory once it is shown, for Norvane.exe under wine64 and for a bare Win32 window under
# wine64 (the floor, bench/startup/BareWin32Window.cpp), with the Linux build's Qt window and a bare Qt
# window beside them. Runs alternate, each program once per round, on a virtual X display without a
# window manager, inside a network namespace of its own, with one Wine server for the whole run (as a
# Windows session has one). Both Norvane programs run from copies in temporary program folders with
# four items and the start-up update check off.
# Usage: bench/compare-startup-windows.sh [LINUX_BUILD] [WINDOWS_BUILD] [ROUNDS]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
# Absolute: Wine takes its prefix, below the Windows build, only as an absolute path.
linux=$(cd "${1:-"$root/build"}" && pwd)
windows=$(cd "${2:-"$root/build-windows-x64"}" && pwd)
rounds=${3:-11}

for program in "$linux/Norvane" "$linux/bare_qt_window" "$linux/startup_probe" "$windows/Norvane.exe" \
    "$windows/bare_win32_window.exe"; do
    if [ ! -f "$program" ]; then
        echo "compare-startup-windows: $program is missing; scripts/build.sh build and scripts/build-windows.sh x64 make it" >&2
        exit 2
    fi
done
if [ "${NORVANE_IN_TEST_NETNS:-}" != "1" ]; then
    # The display first, then the Wine session on it: a session whose desktop started without the
    # display would give its programs no windows.
    exec "$root/tests/harness/netns-run.sh" "$root/tests/harness/x11-run.sh" --no-wm \
        "$root/tests/harness/wine-display-session.sh" "$windows/wine" \
        "$root/bench/compare-startup-windows.sh" "$linux" "$windows" "$rounds"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

for folder in linux windows; do
    mkdir -p "$work/$folder/Data"
    printf '[Main]\r\nCheckUpdOnRun=0\r\n\r\n' >"$work/$folder/Data/settings.vns"
    for name in office-pc nas media-server workstation; do
        printf '[%s]\r\nchecked=1\r\nmac=02:00:00:00:00:01\r\nbroadcast=10.99.0.255\r\n\r\n' "$name"
    done >"$work/$folder/Data/items.vns"
done
cp "$linux/Norvane" "$work/linux/Norvane"
cp "$windows/Norvane.exe" "$windows/bare_win32_window.exe" "$work/windows/"
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64)
printf '#!/bin/sh\nexec "%s" "$@"\n' "$wine" >"$work/wine"
chmod +x "$work/wine"

export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home"
export WINEPREFIX="$windows/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LANG=C.UTF-8 LC_ALL=C.UTF-8
mkdir -p "$XDG_RUNTIME_DIR" "$HOME"
chmod 700 "$XDG_RUNTIME_DIR"

# Wine's first window in a session starts its desktop process; that is the session's cost, not a
# program's.
"$linux/startup_probe" --settle-ms 0 "$work/wine" "$work/windows/bare_win32_window.exe" >/dev/null

set -- "bare Win32 window" "$work/windows/bare_win32_window.exe" \
       "Norvane.exe" "$work/windows/Norvane.exe" \
       "bare Qt window" "$linux/bare_qt_window" \
       "Norvane (Qt)" "$work/linux/Norvane"
# One line per run: label, milliseconds to the window, resident KiB.
round=0
while [ "$round" -lt "$rounds" ]; do
    round=$((round + 1))
    i=1
    while [ "$i" -lt "$#" ]; do
        eval "label=\${$i}; program=\${$((i + 1))}"
        case $program in
        *.exe) figures=$("$linux/startup_probe" "$work/wine" "$program") ;;
        *) figures=$("$linux/startup_probe" "$program") ;;
        esac || { echo "compare-startup-windows: $label showed no window" >&2; exit 1; }
        printf '%s\t%s\n' "$label" "$figures" >>"$work/runs"
        i=$((i + 2))
    done
done

# Medians per program, and each window's ratio to its own toolkit's bare window.
awk -F '\t' '
    { split($2, f, " "); n[$1]++; ms[$1, n[$1]] = f[1]; kb[$1, n[$1]] = f[2] }
    function median(arr, label, count,    i, j, t, v) {
        for (i = 1; i <= count; i++) v[i] = arr[label, i]
        for (i = 1; i <= count; i++) for (j = i + 1; j <= count; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
        return count % 2 ? v[(count + 1) / 2] : (v[count / 2] + v[count / 2 + 1]) / 2
    }
    END {
        split("bare Win32 window|Norvane.exe|bare Qt window|Norvane (Qt)", order, "|")
        for (k = 1; k <= 4; k++) {
            label = order[k]
            m[label] = median(ms, label, n[label]); r[label] = median(kb, label, n[label])
            printf "%-18s window after %7.1f ms   resident %6.1f MB   (median of %d)\n", label, m[label], r[label] / 1024, n[label]
        }
        printf "Norvane.exe  / bare Win32 window: time %.2f, memory %.2f\n", m["Norvane.exe"] / m["bare Win32 window"], r["Norvane.exe"] / r["bare Win32 window"]
        printf "Norvane (Qt) / bare Qt window:    time %.2f, memory %.2f\n", m["Norvane (Qt)"] / m["bare Qt window"], r["Norvane (Qt)"] / r["bare Qt window"]
    }' "$work/runs"
