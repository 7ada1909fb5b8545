#!/bin/sh
# Runs a program as the unprivileged user nobody when started as root, else as it is: for tests of
# folders that their user cannot write, which root can write all the same.
set -eu
if [ "$(id -u)" -ne 0 ]; then
    exec "$@"
fi
exec setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups -- "$@"
