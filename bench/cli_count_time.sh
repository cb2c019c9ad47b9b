#!/usr/bin/env bash
# Times quorvane-count as whole processes against its own floor, interleaved
# in one run so that both sides meet the same machine: `--version` (the
# process floor: loading, Qt Core, no files read), `count` of one year and
# `count` of the whole range 1601-2999 (every year computed), each with the
# standard files and a temporary home (no settings file). Prints the median
# of each, how far the counts lie above the floor and the ratio; with
# valgrind installed also the instructions each executes, which neighbours on
# a busy machine do not change (for before/after comparisons of our own code).
# Usage: bench/cli_count_time.sh [BUILD_DIR] [RUNS]   (default: build-rel, a Release build; 101 runs)
set -euo pipefail
build=${1:-build-rel}
runs=${2:-101}
tool="$build/bin/quorvane-count"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
commands=("--version" "count 2026/1/1 2026/12/31" "count 1601/1/1 2999/12/31")
declare -a times0 times1 times2
# One untimed round first: the files and libraries are in the page cache.
for c in "${commands[@]}"; do HOME="$home" "$tool" $c >/dev/null; done
for _ in $(seq 1 "$runs"); do
    for k in 0 1 2; do
        start=$EPOCHREALTIME
        HOME="$home" "$tool" ${commands[$k]} >/dev/null
        end=$EPOCHREALTIME
        us=$(( (${end/./} - ${start/./}) ))
        eval "times$k+=($us)"
    done
done
median() { printf '%s\n' "$@" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
m0=$(median "${times0[@]}")
m1=$(median "${times1[@]}")
m2=$(median "${times2[@]}")
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg); $runs runs of each, interleaved"
awk -v m0="$m0" -v m1="$m1" -v m2="$m2" 'BEGIN {
    printf "--version (floor)               median %6.2f ms\n", m0 / 1000
    printf "count 2026/1/1 2026/12/31       median %6.2f ms  above floor %+6.2f ms  ratio %.2f\n", m1 / 1000, (m1 - m0) / 1000, m1 / m0
    printf "count 1601/1/1 2999/12/31       median %6.2f ms  above floor %+6.2f ms  ratio %.2f\n", m2 / 1000, (m2 - m0) / 1000, m2 / m0
}'
if command -v valgrind >/dev/null; then
    for c in "${commands[@]}"; do
        n=$(HOME="$home" valgrind --tool=callgrind --callgrind-out-file=/dev/null "$tool" $c 2>&1 >/dev/null |
            sed -n 's/.*Collected : //p')
        printf 'instructions %-28s %12s\n' "$c" "$n"
    done
fi
