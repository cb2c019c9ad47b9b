#!/usr/bin/env bash
# Times `quorvane-count count 1601/1/1 2999/12/31 --data DIR` (`check --data DIR`
# for the named-date case, which a count of two plain dates does not read;
# `ics 2026 2027 --data DIR` for the named-lines case, whose names only ics reads) on
# each large input of tools/make_slow_inputs.py: wall time, processor time (user + system)
# and peak resident memory (/usr/bin/time), against the target of 1 s and 5x
# the generated file's size. The verdict uses the processor time, which a busy
# machine does not inflate, and the memory above that of the standard files
# (the program's own libraries and tables, about 14 MB).
# Usage: bench/slow_inputs.sh [BUILD_DIR] [CASE ...]   (default: build-rel, every case)
# A run is stopped after LIMIT seconds (default 120).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build=${1:-build-rel}
shift || true
tool="$build/bin/quorvane-count"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$root/tools/make_slow_inputs.py" "$root/resources" "$work/cases" "$@" >/dev/null
base=$(HOME="$work/home" /usr/bin/time -f '%M' "$tool" count 1601/1/1 2999/12/31 --data "$root/resources" 2>&1 >/dev/null | tail -n1)
echo "standard files: peak RSS $base KB"
printf '%-16s %8s %8s %12s %12s %7s  %s\n' case wall cpu "peak RSS KB" "file KB" ratio verdict
for dir in "$work"/cases/*/; do
    name=$(basename "$dir")
    # The file the case replaced is the largest one of its folder.
    file=$(ls -S "$dir" | head -1)
    size_kb=$(( $(stat -c %s "$dir/$file") / 1024 ))
    command=(count 1601/1/1 2999/12/31)
    [ "$file" = Day.TXT ] && command=(check)
    case "$name" in named-*) command=(ics 2026 2027) ;; esac
    HOME="$work/home" /usr/bin/time -f '%e %U %S %M' -o "$work/time" \
        timeout "${LIMIT:-120}" "$tool" "${command[@]}" --data "$dir" >"$work/out" 2>"$work/err" || true
    # A run stopped by the limit leaves a first line about its exit status.
    read -r wall user sys rss < <(tail -n1 "$work/time")
    cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.2f", u + s }')
    ratio=$(awk -v r="$rss" -v b="$base" -v f="$size_kb" 'BEGIN { printf "%.1f", (r - b) / f }')
    verdict=$(awk -v c="$cpu" -v r="$rss" -v b="$base" -v f="$size_kb" \
        'BEGIN { print (c <= 1 && r - b <= 5 * f) ? "ok" : "MISSED" }')
    grep -q 'exit status' "$work/time" && verdict="STOPPED after ${LIMIT:-120} s"
    printf '%-16s %8s %8s %12s %12s %7s  %s\n' "$name" "$wall" "$cpu" "$rss" "$size_kb" "$ratio" "$verdict"
done
