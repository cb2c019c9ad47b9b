#!/usr/bin/env bash
# What must not become slower, against a build of the code before a change,
# the two builds alternately in one run: the engine benchmark (engine_bench,
# median of its repetitions per benchmark, both builds' figures side by side)
# and quorvane-count as whole processes (`--version`, `count` of one year and
# of the whole range 1601-2999: median wall time of RUNS runs each), with the
# instructions of each count (valgrind --tool=callgrind), which a busy machine
# does not change. CPUS pins everything to those processors (taskset -c).
# Usage: bench/against_base.sh NEW_BUILD OLD_BUILD [RUNS] [CPUS]
set -euo pipefail
new=${1:?a Release build}
old=${2:?a Release build of the code before}
runs=${3:-51}
pin=()
[ -n "${4:-}" ] && pin=(taskset -c "$4")
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home LANG=ja_JP.UTF-8
echo "processors: ${4:-all} of $(nproc --all), load average: $(cut -d' ' -f1-3 /proc/loadavg)"

echo "== engine_bench (median of 5 repetitions; new | old)"
for round in 1 2; do
    for b in "$new" "$old"; do
        "${pin[@]}" "$b/bench/engine_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
            --benchmark_format=csv 2>/dev/null | grep '_median' | cut -d, -f1,4,5 >"$home/engine-$(basename "$(dirname "$b")")-$round.csv" || true
    done
done
paste -d, "$home"/engine-*-2.csv 2>/dev/null | awk -F, '{ printf "%-44s cpu %10.3f %s | %10.3f %s  ratio %.2f\n", $1, $2, $3, $5, $6, $2 / $5 }' \
    || cat "$home"/engine-*-2.csv

echo "== quorvane-count as processes (median wall time of $runs runs, microseconds; new | old)"
commands=("--version" "count 2026/1/1 2026/12/31" "count 1601/1/1 2999/12/31")
median() { printf '%s\n' "$@" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
for c in "${commands[@]}"; do "$new/bin/quorvane-count" $c >/dev/null; "$old/bin/quorvane-count" $c >/dev/null; done
for k in 0 1 2; do
    declare -a tn=() to=()
    for _ in $(seq 1 "$runs"); do
        for side in n o; do
            b=$new; [ $side = o ] && b=$old
            start=$EPOCHREALTIME
            "${pin[@]}" "$b/bin/quorvane-count" ${commands[$k]} >/dev/null
            end=$EPOCHREALTIME
            us=$(( ${end/./} - ${start/./} ))
            if [ $side = n ]; then tn+=("$us"); else to+=("$us"); fi
        done
    done
    mn=$(median "${tn[@]}"); mo=$(median "${to[@]}")
    printf '%-32s %8s | %8s  ratio %s\n' "${commands[$k]}" "$mn" "$mo" "$(awk -v a="$mn" -v b="$mo" 'BEGIN { printf "%.2f", a / b }')"
done
if command -v valgrind >/dev/null; then
    echo "== instructions (callgrind; new | old)"
    for k in 0 1 2; do
        i=()
        for b in "$new" "$old"; do
            i+=("$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "$b/bin/quorvane-count" ${commands[$k]} 2>&1 >/dev/null |
                sed -n 's/.*Collected : \([0-9]*\).*/\1/p')")
        done
        printf '%-32s %12s | %12s  ratio %s\n' "${commands[$k]}" "${i[0]}" "${i[1]}" "$(awk -v a="${i[0]}" -v b="${i[1]}" 'BEGIN { printf "%.3f", a / b }')"
    done
fi
