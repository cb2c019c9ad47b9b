#!/usr/bin/env bash
# The instructions per input of each fuzz target in two ordinary builds
# (without sanitizers, e.g. RelWithDebInfo), counted by callgrind: each
# build's plain-driver replay, <target>_replay, runs every file of the
# corpus folder of the target once, yardstick then candidate. The start of
# the replay (one empty input) is counted apart and taken off.
#
# Usage: bench/fuzz_instructions.sh YARDSTICK_DIR CANDIDATE_DIR CORPUS_DIR [TARGET ...]
#   *_DIR: folders holding <target>_replay (e.g. build-replay/tests/fuzz)
#   CORPUS_DIR: one folder per target, as for bench/fuzz_cost.sh
set -euo pipefail
yard=$1 cand=$2 corpus=$3
shift 3
targets=("$@")
[ ${#targets[@]} -ne 0 ] || targets=(holiday_lines weekly_lines equinox named_dates text_file ini_file comma_text)
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 TZ=Asia/Tokyo
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
: >"$work/empty"

# Instructions of one replay run (callgrind's total).
count() {
    valgrind --tool=callgrind --callgrind-out-file="$work/out" "$@" >/dev/null 2>"$work/log" ||
        { echo "callgrind of $* failed: $(tail -3 "$work/log")" >&2; exit 1; }
    sed -n 's/^summary: *//p' "$work/out"
}

printf '%-14s %7s %14s %14s %7s\n' target inputs yard_Ir/in cand_Ir/in ratio
for t in "${targets[@]}"; do
    n=$(find "$corpus/$t" -maxdepth 1 -type f | wc -l)
    y=$(( $(count "$yard/${t}_replay" "$corpus/$t") - $(count "$yard/${t}_replay" "$work/empty") ))
    c=$(( $(count "$cand/${t}_replay" "$corpus/$t") - $(count "$cand/${t}_replay" "$work/empty") ))
    awk -v t="$t" -v n="$n" -v y="$y" -v c="$c" \
        'BEGIN { printf "%-14s %7d %14.0f %14.0f %7.2f\n", t, n, y / n, c / n, c / y }'
done
