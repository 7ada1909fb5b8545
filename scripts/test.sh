#!/bin/sh
# Installs what is missing, builds with warnings as errors and runs every test; then builds again
# with AddressSanitizer and UndefinedBehaviorSanitizer and runs the tests once more.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
jobs=$(nproc)

echo "== build (warnings as errors)"
"$root/scripts/build.sh" build -DNORVANE_WERROR=ON
echo "== tests"
(cd "$root/build" && ctest --output-on-failure -j "$jobs" --timeout 600)

echo "== build (AddressSanitizer, UndefinedBehaviorSanitizer)"
"$root/scripts/build.sh" build-asan -DNORVANE_WERROR=ON -DNORVANE_SANITIZE=ON -DNORVANE_BUILD_BENCH=OFF
echo "== tests under sanitizers"
(cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --output-on-failure -j "$jobs" --timeout 900)

if [ -x "$root/scripts/fuzz.sh" ]; then
    echo "== fuzzers (short runs)"
    "$root/scripts/fuzz.sh" --short
fi
