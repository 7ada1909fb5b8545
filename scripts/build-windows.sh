#!/bin/sh
# Cross-builds for Windows with mingw-w64: scripts/build-windows.sh x64|x86 [--programs] [CMAKE OPTIONS...]
# builds into build-windows-x64/ or build-windows-x86/ and leaves Norvane.exe and norvane-wake.exe
# there; with --programs it builds these two alone, not the tests.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
case "${1:-}" in
x64) triplet=x86_64-w64-mingw32 ;;
x86) triplet=i686-w64-mingw32 ;;
*)
    echo "usage: $0 x64|x86 [--programs] [CMAKE OPTIONS...]" >&2
    exit 2
    ;;
esac
arch=$1
shift
programs=""
if [ "${1:-}" = "--programs" ]; then
    programs=1
    shift
fi
"$root/scripts/deps.sh"
dir="$root/build-windows-$arch"
launcher=""
if command -v ccache >/dev/null 2>&1; then
    launcher="-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
fi
# shellcheck disable=SC2086
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/$triplet.cmake" $launcher "$@" >/dev/null
if [ -z "$programs" ]; then
    cmake --build "$dir" -j "$(nproc)"
elif ninja -C "$dir" -t query Norvane.exe >/dev/null 2>&1; then
    cmake --build "$dir" -j "$(nproc)" --target Norvane norvane-wake
else
    cmake --build "$dir" -j "$(nproc)" --target norvane-wake
fi
