#!/bin/sh
# Installs what Norvane's build, tests and benchmarks need from Debian 12's packages.
# Idempotent: installs only what is missing. Works as root or through sudo.
set -eu

packages="build-essential cmake ninja-build pkg-config
qt6-base-dev libgl-dev libfontconfig-dev libcurl4-openssl-dev libssl-dev libicu-dev
libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
clang libclang-rt-14-dev
xvfb xauth x11-utils openbox libxcb1-dev fonts-dejavu-core fonts-liberation
iproute2 util-linux wakeonlan procps python3 openssl
dpkg-dev lintian desktop-file-utils appstream librsvg2-bin
g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix googletest wine64 ccache icoutils x11-apps netpbm fonts-wine osslsigncode"

missing=""
for p in $packages; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    sudo=""
elif command -v sudo >/dev/null 2>&1; then
    sudo="sudo"
else
    echo "deps: need root or sudo to install:$missing" >&2
    exit 1
fi
echo "deps: installing$missing"
$sudo apt-get update -qq
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing >/dev/null
