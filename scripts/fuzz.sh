#!/bin/sh
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each one.
#   scripts/fuzz.sh --short           a few seconds per target (the test command's regression run)
#   scripts/fuzz.sh SECONDS [NAME...] each named target (default: all) for SECONDS
# Findings are written to build-fuzz/findings/<target>/; a finding fails the run.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" = "--short" ]; then
    seconds=4
    shift
else
    seconds=${1:-60}
    [ "$#" -gt 0 ] && shift
fi

CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DNORVANE_BUILD_FUZZ=ON -DNORVANE_BUILD_GUI=OFF -DNORVANE_BUILD_TESTS=OFF -DNORVANE_BUILD_BENCH=OFF >/dev/null
cmake --build "$root/build-fuzz" -j "$(nproc)"

targets=${*:-$(cd "$root/tests/fuzz" && ls ./*_fuzz.cpp | sed 's|^\./||; s|\.cpp$||')}
failed=0
passed=0
for t in $targets; do
    corpus="$root/build-fuzz/corpus/$t"
    findings="$root/build-fuzz/findings/$t"
    mkdir -p "$corpus" "$findings"
    seeds="$root/tests/fuzz/corpus/${t%_fuzz}"
    [ -d "$seeds" ] || seeds=""
    if "$root/build-fuzz/$t" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$findings/" "$corpus" $seeds >"$root/build-fuzz/$t.log" 2>&1; then
        runs=$(grep -E '^stat::number_of_executed_units' "$root/build-fuzz/$t.log" | awk '{print $2}')
        echo "fuzz: $t ok ($runs executions in ${seconds}s)"
        passed=$((passed + 1))
    else
        echo "fuzz: $t FAILED; see build-fuzz/$t.log and $findings" >&2
        tail -n 30 "$root/build-fuzz/$t.log" >&2
        failed=$((failed + 1))
    fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
