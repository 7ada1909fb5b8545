#!/bin/sh
# Cross-builds for Windows with mingw-w64: scripts/build-windows.sh x64|x86 [CMAKE OPTIONS...]
# builds into build-windows-x64/ or build-windows-x86/ and leaves norvane-wake.exe there.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
case "${1:-}" in
x64) triplet=x86_64-w64-mingw32 ;;
x86) triplet=i686-w64-mingw32 ;;
*)
    echo "usage: $0 x64|x86 [CMAKE OPTIONS...]" >&2
    exit 2
    ;;
esac
arch=$1
shift
"$root/scripts/deps.sh"
dir="$root/build-windows-$arch"
launcher=""
if command -v ccache >/dev/null 2>&1; then
    launcher="-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
fi
# shellcheck disable=SC2086
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/$triplet.cmake" $launcher "$@" >/dev/null
cmake --build "$dir" -j "$(nproc)"
