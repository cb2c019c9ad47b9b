#!/usr/bin/env bash
# Builds the libFuzzer targets with clang-14 in build-fuzz and runs each for
# SECONDS seconds, one after the other, starting from its seeds, its
# regression inputs and the corpus that earlier runs left in
# build-fuzz/corpus/<target>. Afterwards it prints, per target, the
# executions and whether anything was found, and appends them to
# build-fuzz/totals.log. A crash or a failed property leaves the input in
# build-fuzz/artifacts/<target>/ and makes the script fail: minimise it
# (<target>_fuzzer -minimize_crash=1 INPUT), fix the fault and keep the input
# in tests/fuzz/regressions/<target>/.
# Usage: tests/fuzz/run.sh [SECONDS] [TARGET ...]   (default: 30 seconds, every target)
# Environment: NICE (default 0), the niceness of the fuzzing processes.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
seconds=${1:-30}
shift || true

scripts/deps.sh build fuzz

build=build-fuzz
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_FUZZ=ON \
    -DQUORVANE_BUILD_TESTS=OFF -DQUORVANE_BUILD_BENCH=OFF >/dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(holiday_lines weekly_lines equinox named_dates text_file ini_file comma_text)
fi
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/%/_fuzzer}"

export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 TZ=Asia/Tokyo
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=()
for t in "${targets[@]}"; do
    corpus="$build/corpus/$t"
    artifacts="$build/artifacts/$t"
    mkdir -p "$corpus" "$artifacts"
    inputs=()
    while IFS= read -r seed; do
        [ -n "$seed" ] && [ -e "$seed" ] && inputs+=("$seed")
    done <"$build/tests/fuzz/$t.seeds"
    # libFuzzer takes files only in folders: single seed files go into one.
    seedDir="$build/seeds/$t"
    rm -rf "$seedDir"
    mkdir -p "$seedDir"
    dirs=()
    for s in "${inputs[@]}"; do
        if [ -d "$s" ]; then dirs+=("$s"); else cp "$s" "$seedDir/"; fi
    done
    [ -d "tests/fuzz/regressions/$t" ] && dirs+=("tests/fuzz/regressions/$t")
    log="$build/$t.log"
    status=0
    # -detect_leaks=0: Qt keeps caches (codecs, collators, regular
    # expressions) that look like leaks to a per-input leak check, which then
    # scans the whole heap after most inputs and slows fuzzing fivefold. The
    # replay tests of the ordinary build keep leak detection on.
    nice -n "${NICE:-0}" "$build/tests/fuzz/${t}_fuzzer" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 \
        -detect_leaks=0 \
        -max_len=8192 -print_final_stats=1 \
        -artifact_prefix="$artifacts/" "$corpus" "$seedDir" "${dirs[@]}" >"$log" 2>&1 || status=$?
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | awk '{ s += $2 } END { print s + 0 }')
    found=$(ls "$artifacts" | wc -l)
    verdict="nothing found"
    if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
        verdict="FOUND $found input(s) in $artifacts (exit $status; see $log)"
        failed+=("$t")
    fi
    line="$(date -u +%FT%TZ) $t ${seconds}s runs=$runs corpus=$(ls "$corpus" | wc -l) $verdict"
    echo "$line"
    echo "$line" >>"$build/totals.log"
done
[ ${#failed[@]} -eq 0 ] || { echo "fuzzing found faults in: ${failed[*]}" >&2; exit 1; }
