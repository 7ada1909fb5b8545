#!/bin/sh
# Runs a program as the unprivileged user nobody when started as root, else as it is: for tests of
# folders that their user cannot write, which root can write all the same.
set -eu
if [ "$(id -u)" -ne 0 ]; then
    exec "$@"
fi
# It may still read and search everything, as the build and the sources may lie in a folder that
# only root can enter (a fresh clone in mktemp -d): writing stays that of nobody.
exec setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups \
    --inh-caps=+dac_read_search --ambient-caps=+dac_read_search -- "$@"
