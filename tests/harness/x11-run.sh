#!/bin/sh
# Runs a command on a virtual X display of its own (Xvfb) with a real window manager (openbox), so
# that window frames, their extents and caption buttons are those of a desktop; with --no-wm, on
# the bare display. Picks a free display, waits for the window manager with a deadline, and ends
# both when the command ends.
set -eu
with_wm=1
if [ "${1:-}" = "--no-wm" ]; then
    with_wm=0
    shift
fi
if [ "$#" -eq 0 ]; then
    echo "usage: $0 [--no-wm] COMMAND [ARG...]" >&2
    exit 2
fi
deadline=${NORVANE_X11_DEADLINE:-60}
for tool in Xvfb openbox xprop; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "x11-run: $tool is missing; scripts/deps.sh installs it." >&2
        exit 1
    fi
done

work=$(mktemp -d)
xvfb=""
wm=""
cleanup() {
    [ -n "$wm" ] && kill "$wm" 2>/dev/null && wait "$wm" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

fail() {
    echo "x11-run: $1" >&2
    for log in "$work"/*.log; do
        [ -s "$log" ] && sed "s|^|x11-run: $(basename "$log"): |" "$log" >&2
    done
    exit 1
}

# Waits (polling, at most $deadline seconds) until the given check succeeds while process $2 lives.
wait_for() {
    check=$1
    pid=$2
    what=$3
    start=$(date +%s)
    until eval "$check"; do
        kill -0 "$pid" 2>/dev/null || fail "$what: the process ended"
        [ $(($(date +%s) - start)) -lt "$deadline" ] || fail "$what: no answer within $deadline s"
        sleep 0.1
    done
}

# Xvfb writes the display number it took to the file descriptor once it accepts connections.
# -noreset: the display keeps its state when the last client leaves, so that a client that connects
# just then does not meet a display that is starting over.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
wait_for 'grep -q "^[0-9][0-9]*$" "$work/display"' "$xvfb" "Xvfb"
DISPLAY=":$(cat "$work/display")"
export DISPLAY

# A window manager announces itself on the root window; until then windows get no frame.
# One more try when it ends before it announces itself (seen once on a busy machine: it could not
# open the display that Xvfb had just announced).
if [ "$with_wm" -eq 1 ]; then
    for attempt in 1 2 3; do
        openbox --sm-disable >"$work/openbox.log" 2>&1 &
        wm=$!
        start=$(date +%s)
        until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
            kill -0 "$wm" 2>/dev/null || break
            [ $(($(date +%s) - start)) -lt "$deadline" ] || fail "openbox: no answer within $deadline s"
            sleep 0.1
        done
        kill -0 "$wm" 2>/dev/null && break
        wait "$wm" 2>/dev/null || true
        wm=""
        [ "$attempt" -lt 3 ] || fail "openbox: the process ended"
        sed "s|^|x11-run: openbox (try $attempt): |" "$work/openbox.log" >&2
        sleep 1
    done
fi

status=0
QT_QPA_PLATFORM=xcb "$@" || status=$?
exit "$status"
