#!/bin/sh
# Installs what is missing, builds with warnings as errors and runs every test; builds the Debian
# package and checks it; then builds again with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs the tests once more; then gives each fuzz target a short run.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
jobs=$(nproc)
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

# Runs ctest in a build folder; the log keeps its summary for the closing count.
run_ctest() {
    dir=$1
    shift
    status=0
    (cd "$root/$dir" && "$@" ctest --output-on-failure -j "$jobs" --timeout 900) >"$logs/$dir.log" 2>&1 || status=$?
    cat "$logs/$dir.log"
    return "$status"
}

echo "== build (warnings as errors)"
"$root/scripts/build.sh" build -DNORVANE_WERROR=ON
echo "== tests"
run_ctest build env

echo "== package (build-package/, Debian's build flags)"
deb=$("$root/scripts/package.sh" -o "$logs/package")
"$root/tests/package/check-package.sh" "$deb"

echo "== build (AddressSanitizer, UndefinedBehaviorSanitizer)"
"$root/scripts/build.sh" build-asan -DNORVANE_WERROR=ON -DNORVANE_SANITIZE=ON -DNORVANE_BUILD_BENCH=OFF
echo "== tests under sanitizers"
run_ctest build-asan env ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1

echo "== fuzzers (short runs)"
status=0
"$root/scripts/fuzz.sh" --short >"$logs/fuzz.log" 2>&1 || status=$?
cat "$logs/fuzz.log"
[ "$status" -eq 0 ] || exit "$status"

passed=0
for log in "$logs/build.log" "$logs/build-asan.log"; do
    n=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -n 1)
    passed=$((passed + ${n:-0}))
done
fuzzed=$(sed -n 's/^fuzz: \([0-9]*\) passed, 0 failed$/\1/p' "$logs/fuzz.log")
echo "all: $((passed + ${fuzzed:-0})) passed, 0 failed"
