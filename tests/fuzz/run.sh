#!/usr/bin/env bash
# Builds the libFuzzer targets with clang-14 in build-fuzz and runs each for
# SECONDS seconds, one after the other (or JOBS at once), starting from its
# seeds, its regression inputs and the corpus that earlier runs left in
# build-fuzz/corpus/<target>. Afterwards it prints, per target, the
# executions and whether this run found anything, and appends them to
# build-fuzz/totals.log.
#
# The verdict is this run's alone. Inputs that an earlier run left in
# build-fuzz/artifacts/<target>/ are first moved to
# build-fuzz/artifacts-earlier/<target>/<time>/ (the script says so); then a
# target has found something when its fuzzer exits non-zero, leaves an input in
# build-fuzz/artifacts/<target>/, reports an error in its log or does not run
# at all. Any such target makes the script exit 1 after the summary; a fault of
# the script itself (a failed build, a missing seed list) makes it exit
# non-zero too, never 0.
#
# A finding: minimise it (<target>_fuzzer -minimize_crash=1 INPUT, or replay it
# with the plain driver of the test build, <target>_replay INPUT, for full
# sanitizer stacks), fix the fault and keep the input in
# tests/fuzz/regressions/<target>/.
#
# Usage: tests/fuzz/run.sh [SECONDS] [TARGET[:K] ...]   (default: 30 seconds, every target, K=1)
# Environment: NICE (default 0), the niceness of the fuzzing processes;
# QUORVANE_FUZZ_BUILD (default build-fuzz), the build folder; JOBS (default 1),
# how many fuzzer processes run at once, each target in its own (or K of its
# own) for SECONDS seconds (JOBS=1: one target after the other; the verdicts
# and totals.log lines are the same, printed in the order of the targets once
# all have ended). Only one run at a time may use a build folder: a second
# one stops at once with a message.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
seconds=${1:-30}
shift || true

# Whatever ends the script early ends it with a failure and says so.
finished=false
trap 'status=$?; if [ "$finished" != true ]; then echo "run.sh: stopped before the fuzzing was complete (exit $status)" >&2; [ "$status" -ne 0 ] || status=1; fi; exit "$status"' EXIT

scripts/deps.sh build fuzz

build=${QUORVANE_FUZZ_BUILD:-build-fuzz}
mkdir -p "$build"
exec 9>"$build/run.lock"
if ! flock -n 9; then
    echo "run.sh: another fuzzing run is using $build; wait for it to end or set QUORVANE_FUZZ_BUILD" >&2
    exit 2
fi

CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_FUZZ=ON \
    -DQUORVANE_BUILD_TESTS=OFF -DQUORVANE_BUILD_BENCH=OFF >/dev/null
# A target may be named NAME:K: K fuzzer processes then fuzz it at once on its
# one corpus (libFuzzer reloads the corpus folder and takes up what the others
# found), their executions summed in its line.
names=() workers=()
for spec in "$@"; do
    name=${spec%%:*} k=1
    [ "$name" = "$spec" ] || k=${spec#*:}
    [[ "$name" =~ ^[a-z_]+$ && "$k" =~ ^[1-9][0-9]*$ ]] || { echo "run.sh: not a target: '$spec' (NAME or NAME:K)" >&2; exit 2; }
    names+=("$name") workers+=("$k")
done
if [ ${#names[@]} -eq 0 ]; then
    targets=(holiday_lines weekly_lines equinox named_dates text_file ini_file comma_text icalendar written_date holiday_list)
    names=("${targets[@]}")
    for _ in "${names[@]}"; do workers+=(1); done
fi
cmake --build "$build" -j"$(( $(nproc) < 6 ? $(nproc) : 6 ))" --target "${names[@]/%/_fuzzer}"

export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 TZ=Asia/Tokyo
# quarantine_size_mb: freed memory waits in a 16 MB quarantine instead of
# 256 MB before it is reused; far more than one input frees, so a use after
# free within a run is still caught, and the allocator no longer cycles through
# hundreds of megabytes of cold pages (a third faster). malloc_context_size:
# allocation and free stacks of 2 frames (the allocating call and its caller)
# instead of 30: with 5 frames, unwinding and storing them was still a tenth
# to a sixth of the time of the parsers' targets, with 2 no stack is unwound.
# The plain-driver replay of an input gives the full stacks.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:quarantine_size_mb=16:malloc_context_size=2
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
jobs=${JOBS:-1}
[[ "$jobs" =~ ^[1-9][0-9]*$ ]] || { echo "run.sh: JOBS must be a positive number, not '$jobs'" >&2; exit 2; }
results="$build/results"
rm -rf "$results"
mkdir -p "$results"

# Fuzzes one target with K processes for SECONDS seconds and writes its totals
# line to $results/<target>.line; the line's verdict says whether it found
# anything. The first process logs to <target>.log, the others to
# <target>.<n>.log.
fuzz_target() {
    local t=$1 k=$2
    local corpus="$build/corpus/$t"
    local artifacts="$build/artifacts/$t"
    mkdir -p "$corpus" "$artifacts"
    if [ -n "$(find "$artifacts" -mindepth 1 -maxdepth 1 -print -quit)" ]; then
        local earlier
        earlier="$build/artifacts-earlier/$t/$(date -u +%Y%m%dT%H%M%SZ)"
        mkdir -p "$earlier"
        find "$artifacts" -mindepth 1 -maxdepth 1 -exec mv -t "$earlier" {} +
        echo "$t: inputs left by an earlier run moved to $earlier"
    fi
    local inputs=() seed s
    while IFS= read -r seed; do
        [ -n "$seed" ] && [ -e "$seed" ] && inputs+=("$seed")
    done <"$build/tests/fuzz/$t.seeds"
    # libFuzzer takes files only in folders: single seed files go into one.
    local seedDir="$build/seeds/$t"
    rm -rf "$seedDir"
    mkdir -p "$seedDir"
    local dirs=()
    for s in "${inputs[@]}"; do
        if [ -d "$s" ]; then dirs+=("$s"); else cp "$s" "$seedDir/"; fi
    done
    [ -d "tests/fuzz/regressions/$t" ] && dirs+=("tests/fuzz/regressions/$t")
    local logs=() pids=() w log
    for ((w = 1; w <= k; ++w)); do
        log="$build/$t.log"
        [ "$w" -eq 1 ] || log="$build/$t.$w.log"
        rm -f "$log"
        logs+=("$log")
        # -detect_leaks=0: Qt keeps caches (codecs, collators, regular
        # expressions) that look like leaks to a per-input leak check, which then
        # scans the whole heap after most inputs and slows fuzzing fivefold. The
        # replay tests of the ordinary build keep leak detection on.
        nice -n "${NICE:-0}" "$build/tests/fuzz/${t}_fuzzer" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 \
            -detect_leaks=0 \
            -max_len=8192 -print_final_stats=1 \
            -artifact_prefix="$artifacts/" "$corpus" "$seedDir" "${dirs[@]}" >"$log" 2>&1 &
        pids+=($!)
    done
    local status=0 pid one
    for pid in "${pids[@]}"; do
        one=0
        wait "$pid" || one=$?
        [ "$one" -eq 0 ] || status=$one
    done
    local runs found reported=0
    runs=$(cat "${logs[@]}" | grep -ao 'stat::number_of_executed_units: *[0-9]*' | awk '{ s += $2 } END { print s + 0 }') || true
    found=$(find "$artifacts" -mindepth 1 -maxdepth 1 | wc -l)
    cat "${logs[@]}" | grep -aqE '==[0-9]+==ERROR|ERROR: libFuzzer|SUMMARY: [A-Za-z]+Sanitizer|runtime error:|property failed:' &&
        reported=1
    local verdict="nothing found"
    if [ "$status" -ne 0 ] || [ "$found" -ne 0 ] || [ "$reported" -ne 0 ] || [ "$runs" -eq 0 ]; then
        verdict="FOUND $found input(s) in $artifacts (exit $status, $runs runs; see ${logs[*]})"
    fi
    local processes=""
    [ "$k" -eq 1 ] || processes=" processes=$k"
    echo "$(date -u +%FT%TZ) $t ${seconds}s runs=$runs corpus=$(find "$corpus" -mindepth 1 -maxdepth 1 | wc -l)$processes $verdict" \
        >"$results/$t.line"
}

if [ "$jobs" -eq 1 ]; then
    for i in "${!names[@]}"; do
        fuzz_target "${names[$i]}" "${workers[$i]}"
        cat "$results/${names[$i]}.line"
    done
else
    # Up to JOBS fuzzer processes at once: a target of K processes waits until
    # K slots are free (or runs alone when K exceeds JOBS).
    declare -A slots=()
    running=0
    for i in "${!names[@]}"; do
        while [ "$running" -gt 0 ] && [ $((running + workers[i])) -gt "$jobs" ]; do
            done_pid=
            wait -n -p done_pid || true
            if [ -z "$done_pid" ]; then
                running=0 # nothing left to wait for
                break
            fi
            running=$((running - ${slots[$done_pid]:-0}))
            unset "slots[$done_pid]"
        done
        fuzz_target "${names[$i]}" "${workers[$i]}" &
        slots[$!]=${workers[$i]}
        running=$((running + workers[i]))
    done
    wait || true
    for t in "${names[@]}"; do
        [ ! -s "$results/$t.line" ] || cat "$results/$t.line"
    done
fi

# A target without its line did not run to the end: that is a finding too.
failed=()
for t in "${names[@]}"; do
    if [ ! -s "$results/$t.line" ]; then
        echo "$(date -u +%FT%TZ) $t ${seconds}s runs=0 corpus=0 FOUND: the run of $t did not end (see $build/$t.log)" \
            >"$results/$t.line"
        cat "$results/$t.line"
    fi
    line=$(cat "$results/$t.line")
    [[ "$line" == *" nothing found" ]] || failed+=("$t")
    echo "$line" >>"$build/totals.log"
done
finished=true
if [ ${#failed[@]} -ne 0 ]; then
    echo "fuzzing found faults in: ${failed[*]}" >&2
    exit 1
fi
