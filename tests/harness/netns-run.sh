#!/bin/sh
# Runs a command inside a network namespace of its own: loopback, plus a veth pair with the test
# network 10.99.0.1/24 that also carries the limited broadcast. Packets sent here never reach the
# host's network.
set -eu
if [ "$#" -eq 0 ]; then
    echo "usage: $0 COMMAND [ARG...]" >&2
    exit 2
fi
if [ "${NORVANE_IN_TEST_NETNS:-}" = "1" ]; then
    exec "$@"
fi
exec unshare -n sh -c '
    set -e
    ip link set lo up
    ip link add v0 type veth peer name v1
    ip addr add 10.99.0.1/24 brd 10.99.0.255 dev v0
    ip link set v0 up
    ip link set v1 up
    ip route add 255.255.255.255/32 dev v0
    NORVANE_IN_TEST_NETNS=1 exec "$@"
' netns-run "$@" || {
    status=$?
    echo "netns-run: could not run the test inside a network namespace of its own (exit $status)." >&2
    echo "netns-run: these tests need root (unshare -n, ip from iproute2); nothing was sent." >&2
    exit "$status"
}
