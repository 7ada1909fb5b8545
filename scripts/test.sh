#!/bin/sh
# Installs what is missing, builds with warnings as errors and runs every test; builds the Debian
# package and checks it; cross-builds for Windows, runs the core suites under wine64, and builds the
# Windows release zips and checks them; then builds again with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs the tests once more; then gives each fuzz target a short run.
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
# Line tables are all the reports of the tests need; without full debug information the build is quicker.
"$root/scripts/build.sh" build -DNORVANE_WERROR=ON -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
echo "== tests"
run_ctest build env

echo "== package (build-package/, Debian's build flags)"
deb=$("$root/scripts/package.sh" -o "$logs/package")
"$root/tests/package/check-package.sh" "$deb"

echo "== Windows: cross-build x64 and x86 (warnings as errors), core suites under wine64"
windows_start=$(date +%s)
"$root/scripts/build-windows.sh" x64 -DNORVANE_WERROR=ON
# The x86 programs and their tests cannot run on this kernel: compiled and linked, warning-free.
"$root/scripts/build-windows.sh" x86 -DNORVANE_WERROR=ON -DNORVANE_BUILD_TESTS=ON
# A fresh Wine prefix for every run; its one server starts and ends inside the test namespace.
rm -rf "$root/build-windows-x64/wine" "$root/build-windows-x64/wine.lock"
status=0
"$root/tests/harness/netns-run.sh" "$root/tests/harness/wine-session.sh" "$root/build-windows-x64/wine" \
    sh -c 'cd "$1" && ctest --output-on-failure -j "$2" --timeout 900 -LE wingui' windows-tests \
    "$root/build-windows-x64" "$jobs" >"$logs/build-windows-x64.log" 2>&1 || status=$?
cat "$logs/build-windows-x64.log"
[ "$status" -eq 0 ] || exit "$status"
echo "== Windows: Norvane.exe's windows under wine64 on a virtual display with a window manager"
# A prefix and a Wine server of their own, started on the display; one test program at a time, as
# the windows take the focus.
gui_start=$(date +%s)
rm -rf "$root/build-windows-x64/wine-gui" "$root/build-windows-x64/wine-gui.lock"
status=0
"$root/tests/harness/netns-run.sh" "$root/tests/harness/x11-run.sh" "$root/tests/harness/wine-display-session.sh" \
    "$root/build-windows-x64/wine-gui" sh -c 'cd "$1" && ctest --output-on-failure --timeout 600 -L wingui' \
    windows-gui-tests "$root/build-windows-x64" >"$logs/windows-gui.log" 2>&1 || status=$?
cat "$logs/windows-gui.log"
echo "windows stage, Norvane.exe's window tests: $(($(date +%s) - gui_start)) s"
[ "$status" -eq 0 ] || exit "$status"
echo "== Windows: norvane-wake.exe under the command-line suite (the Linux test driver, wine64 program)"
# Left out, as Wine differs from Windows there: Wine binds a socket to any address it is given and
# reports no refused send; the reason for an unreadable store is the system's own text; bash
# completion is Linux's.
wine_differs="ReportsEveryTargetThatCannotBeWoken*:UnreadableStoreIsReported*:PortInterfaceAndFrom*"
wine_differs="$wine_differs:InterfacesAndAddressesThatDoNotExist*:BashCompletion*"
status=0
NORVANE_WAKE_RUNNER="$root/tests/harness/wine-run.sh $root/build-windows-x64/wine $root/build-windows-x64/norvane-wake.exe" \
    "$root/tests/harness/netns-run.sh" "$root/tests/harness/wine-session.sh" "$root/build-windows-x64/wine" \
    "$root/build/NorvaneWakeTest" --gtest_filter="-NorvaneWakeTest.$(echo "$wine_differs" | sed 's/:/:NorvaneWakeTest./g')" \
    >"$logs/windows-wake.log" 2>&1 || status=$?
cat "$logs/windows-wake.log"
[ "$status" -eq 0 ] || exit "$status"
echo "== Windows: the release zips, built twice and signed once, and what they hold"
"$root/tests/windows/check-release.sh" "$root/build"
echo "windows stage: $(($(date +%s) - windows_start)) s"

echo "== build (AddressSanitizer, UndefinedBehaviorSanitizer)"
# -O1, as the sanitizers advise: their reports stay exact, and the build is quicker.
"$root/scripts/build.sh" build-asan -DNORVANE_WERROR=ON -DNORVANE_SANITIZE=ON -DNORVANE_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG"
echo "== tests under sanitizers"
run_ctest build-asan env ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1

echo "== fuzzers (short runs)"
status=0
"$root/scripts/fuzz.sh" --short >"$logs/fuzz.log" 2>&1 || status=$?
cat "$logs/fuzz.log"
[ "$status" -eq 0 ] || exit "$status"

passed=0
for log in "$logs/build.log" "$logs/build-windows-x64.log" "$logs/windows-gui.log" "$logs/build-asan.log"; do
    n=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -n 1)
    passed=$((passed + ${n:-0}))
done
n=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\{0,1\}\.$/\1/p' "$logs/windows-wake.log" | tail -n 1)
passed=$((passed + ${n:-0}))
fuzzed=$(sed -n 's/^fuzz: \([0-9]*\) passed, 0 failed$/\1/p' "$logs/fuzz.log")
echo "all: $((passed + ${fuzzed:-0})) passed, 0 failed"
