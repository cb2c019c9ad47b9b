#!/usr/bin/env bash
# The CPU cost of one input per fuzz target: replays a fixed corpus with the
# libFuzzer binaries of two builds, interleaved, and prints per target the
# median CPU microseconds per input of each and their ratio (candidate /
# yardstick), with the sanitizer settings of tests/fuzz/run.sh.
#
# A corpus folder holds one folder per target (e.g. a copy of
# build-fuzz/corpus/<target> with its seeds); each replay runs every file of
# it REPEAT times (default 5) in one process (libFuzzer's file mode with
# -runs, no mutation), so the start of the process is shared by all of them.
#
# Usage: bench/fuzz_cost.sh YARDSTICK_DIR CANDIDATE_DIR CORPUS_DIR [TARGET ...]
#   *_DIR: folders holding <target>_fuzzer (e.g. build-fuzz/tests/fuzz)
# Environment: ROUNDS (default 5) interleaved replays per build; CPU (default
# 7), the core both run on; REPEAT; MALLOC_CONTEXT (default 2, as run.sh), the
# allocation stack frames the address sanitizer keeps.
set -euo pipefail
yard=$1 cand=$2 corpus=$3
shift 3
targets=("$@")
[ ${#targets[@]} -ne 0 ] || targets=(holiday_lines weekly_lines equinox named_dates text_file ini_file comma_text)
rounds=${ROUNDS:-5} repeat=${REPEAT:-5} cpu=${CPU:-7}
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 TZ=Asia/Tokyo
asan="detect_leaks=0:abort_on_error=1:quarantine_size_mb=16:malloc_context_size="
candContext=${MALLOC_CONTEXT:-2}
yardContext=${YARDSTICK_MALLOC_CONTEXT:-$candContext}
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
echo "load: $(cut -d' ' -f1-3 /proc/loadavg); core $cpu; $rounds rounds of $repeat replays;" \
    "malloc_context_size $yardContext (yardstick), $candContext (candidate)"
printf '%-14s %7s %12s %12s %7s\n' target inputs yard_us/in cand_us/in ratio

# CPU seconds (user + system) of one replay of the files, each REPEAT times.
replay() {
    local bin=$1 context=$2 out
    shift 2
    out=$(ASAN_OPTIONS="$asan$context" /usr/bin/time -f 'cpu %U %S' taskset -c "$cpu" "$bin" -runs="$repeat" "$@" 2>&1 >/dev/null) ||
        { echo "replay with $bin failed: $(tail -3 <<<"$out")" >&2; exit 1; }
    grep '^cpu ' <<<"$out" | tail -1 | awk '{ print $2 + $3 }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

for t in "${targets[@]}"; do
    files=("$corpus/$t"/*)
    n=${#files[@]}
    ys=() cs=()
    for ((i = 0; i < rounds; ++i)); do
        ys+=("$(replay "$yard/${t}_fuzzer" "$yardContext" "${files[@]}")")
        cs+=("$(replay "$cand/${t}_fuzzer" "$candContext" "${files[@]}")")
    done
    y=$(printf '%s\n' "${ys[@]}" | median)
    c=$(printf '%s\n' "${cs[@]}" | median)
    awk -v t="$t" -v n="$n" -v r="$repeat" -v y="$y" -v c="$c" \
        'BEGIN { printf "%-14s %7d %12.1f %12.1f %7.2f\n", t, n, y * 1e6 / (n * r), c * 1e6 / (n * r), c / y }'
done
