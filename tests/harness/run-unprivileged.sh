#!/bin/sh
# Runs a program as the unprivileged user nobody when started as root, else as it is: for tests of
# folders that their user cannot write, which root can write all the same.
#   tests/harness/run-unprivileged.sh [--with FILE]... PROGRAM [ARG...]
# The checkout may sit in a folder that only root can enter (a home of mode 0700, a mktemp -d), so
# the program and each FILE are first copied, as root, into a folder of their own that nobody can
# read; the program finds the copies through NORVANE_TEST_FILES (each under its own name).
set -eu
with=""
while [ "${1:-}" = "--with" ]; do
    [ "$#" -ge 2 ] || { echo "usage: $0 [--with FILE]... PROGRAM [ARG...]" >&2; exit 2; }
    with="$with
$2"
    shift 2
done
if [ "$#" -eq 0 ]; then
    echo "usage: $0 [--with FILE]... PROGRAM [ARG...]" >&2
    exit 2
fi
if [ "$(id -u)" -ne 0 ]; then
    exec "$@"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
chmod 0755 "$work"
program=$1
shift
cp "$program" "$work/"
printf '%s\n' "$with" | while IFS= read -r file; do
    [ -z "$file" ] || cp "$file" "$work/"
done
chmod -R a+rX "$work"
cd "$work"
status=0
NORVANE_TEST_FILES=$work setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups -- \
    "$work/$(basename "$program")" "$@" || status=$?
exit "$status"
