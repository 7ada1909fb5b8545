#!/bin/sh
# Runs a command, inside the network namespace of tests/harness/netns-run.sh, in a private mount namespace
# whose /etc/resolv.conf names one name server on the test network where nothing answers
# (10.99.0.2): every name lookup then waits for the resolver's own time-outs, as on a LAN whose
# name server is gone. The host's resolv.conf is not touched.
set -eu
if [ "$#" -eq 0 ]; then
    echo "usage: $0 COMMAND [ARG...]" >&2
    exit 2
fi
if [ "${NORVANE_IN_TEST_NETNS:-}" != "1" ]; then
    exec "$(dirname "$0")/netns-run.sh" "$0" "$@"
fi
exec unshare -m sh -c '
    set -e
    mount --make-rprivate /
    conf=$(mktemp)
    printf "nameserver 10.99.0.2\n" >"$conf"
    mount --bind "$conf" /etc/resolv.conf
    rm -f "$conf"
    NORVANE_SILENT_RESOLVER=1 exec "$@"
' silent-resolver "$@"
