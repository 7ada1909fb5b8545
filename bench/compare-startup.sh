#!/bin/sh
# Start-up side by side: the time from start to a visible window and the resident memory once it
# is shown, for Norvane, for a bare Qt window (the floor), for a plain Qt window with the main
# window's controls, fonts and icons (what Qt itself costs for them) and, when it is installed, for
# Debian's gwakeonlan. Runs alternate, each program once per round, on a virtual X display inside a network
# namespace of its own, so nothing here can reach a network. Norvane runs from a copy in a temporary
# program folder with four items, three ways: with the start-up update check off; with it on against
# an update server on 127.0.0.1 that answers at once ("up to date"), reached by the built-in update
# address's host name through a private hosts file and trusted through a throwaway certificate; and
# with it on and a name server that never answers. The last two run in a private mount namespace
# each (unshare -m) with their own resolv.conf, hosts and certificate bundle bind-mounted.
# Usage: bench/compare-startup.sh [BUILD_DIR] [ROUNDS]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
rounds=${2:-7}

for program in Norvane norvane-wake bare_qt_window qt_controls_window startup_probe; do
    if [ ! -x "$build/$program" ]; then
        echo "compare-startup: $build/$program is missing; build it: cmake --build $build" >&2
        exit 2
    fi
done
if [ "${NORVANE_IN_TEST_NETNS:-}" != "1" ]; then
    exec "$root/tests/harness/netns-run.sh" "$0" "$build" "$rounds"
fi

work=$(mktemp -d)
xvfb=""
server=""
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    [ -n "$server" ] && kill "$server" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

mkdir -p "$work/program/Data" "$work/checking/Data"
cp "$build/Norvane" "$work/program/Norvane"
printf '[Main]\r\nCheckUpdOnRun=0\r\n\r\n' >"$work/program/Data/settings.vns"
for name in office-pc nas media-server workstation; do
    printf '[%s]\r\nchecked=1\r\nmac=02:00:00:00:00:01\r\nbroadcast=10.99.0.255\r\n\r\n' "$name"
done >"$work/program/Data/items.vns"
# The same program with the start-up check on, as the settings have it by default.
cp "$build/Norvane" "$work/checking/Norvane"
cp "$work/program/Data/items.vns" "$work/checking/Data/items.vns"

# The built-in update address, and an update server for its host name on 127.0.0.1.
base=$(sed -n 's/^NORVANE_UPDATE_BASE_URL:[A-Z]*=//p' "$build/CMakeCache.txt")
scheme=${base%%://*}
rest=${base#*://}
hostport=${rest%%/*}
path=${rest#"$hostport"}
host=${hostport%%:*}
port=${hostport#"$host"}
port=${port#:}
if [ -z "$port" ]; then
    if [ "$scheme" = https ]; then port=443; else port=80; fi
fi
version=$("$build/norvane-wake" --version | sed -n 's/^norvane-wake v //p')
mkdir -p "$work/site${path}download/norvane"
printf 'run01 %s\r\n' "$version" >"$work/site${path}download/norvane/index.inst"
printf '127.0.0.1 %s\n' "$host" >"$work/hosts"
printf 'nameserver 10.99.0.2\n' >"$work/silent-resolv.conf"
cp /etc/ssl/certs/ca-certificates.crt "$work/ca-bundle.crt"
if [ "$scheme" = https ]; then
    openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=$host" -addext "subjectAltName=DNS:$host" \
        -keyout "$work/server.key" -out "$work/server.pem" >/dev/null 2>&1
    cat "$work/server.pem" >>"$work/ca-bundle.crt"
fi
cat >"$work/server.py" <<'PY'
import functools, http.server, ssl, sys
site, port, scheme, cert, key = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4], sys.argv[5]
class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass
server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Quiet, directory=site))
if scheme == "https":
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
server.serve_forever()
PY
python3 "$work/server.py" "$work/site" "$port" "$scheme" "$work/server.pem" "$work/server.key" &
server=$!
tries=0
until python3 -c "import socket, sys; socket.create_connection(('127.0.0.1', $port), 1)" 2>/dev/null; do
    tries=$((tries + 1))
    [ "$tries" -le 100 ] || { echo "compare-startup: the update server did not start" >&2; exit 1; }
    sleep 0.1
done

# The checking program with its own resolv.conf and hosts (the arguments) and certificate bundle.
cat >"$work/with-files" <<EOF
#!/bin/sh
exec unshare -m sh -c '
    set -e
    mount --make-rprivate /
    mount --bind "\$1" /etc/resolv.conf
    mount --bind "\$2" /etc/hosts
    mount --bind "$work/ca-bundle.crt" /etc/ssl/certs/ca-certificates.crt
    exec "$work/checking/Norvane"
' with-files "\$1" "\$2"
EOF
printf '#!/bin/sh\nexec "%s" /etc/resolv.conf "%s"\n' "$work/with-files" "$work/hosts" >"$work/quick-server"
printf '#!/bin/sh\nexec "%s" "%s" /etc/hosts\n' "$work/with-files" "$work/silent-resolv.conf" >"$work/silent-dns"
printf '#!/bin/sh\nexec "%s" "%s"\n' "$build/qt_controls_window" "$root/data/icons" >"$work/qt-controls"
chmod +x "$work/with-files" "$work/quick-server" "$work/silent-dns" "$work/qt-controls"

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
       "Qt controls" "$work/qt-controls" \
       "Norvane" "$work/program/Norvane" \
       "check, server" "$work/quick-server" \
       "check, no DNS" "$work/silent-dns"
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

# Medians per program, and each one's ratios to the bare window.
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
            for (label in n)
                if (label != b)
                    printf "%-16s / bare Qt window: time %.2f, memory %.2f\n", label, m[label] / m[b], r[label] / r[b]
        c = "Qt controls"
        if (m[c] > 0 && r[c] > 0 && ("Norvane" in n))
            printf "%-16s / Qt controls:    time %.2f, memory %.2f\n", "Norvane", m["Norvane"] / m[c], r["Norvane"] / r[c]
    }'
