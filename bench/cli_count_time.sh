#!/usr/bin/env bash
# Times the whole process `quorvane-count count 1601/1/1 2999/12/31` with the
# standard files (a temporary home, so no settings file is read), over 30 runs.
# Usage: bench/cli_count_time.sh [BUILD_DIR]   (default: build-rel, a Release build)
set -euo pipefail
build=${1:-build-rel}
tool="$build/bin/quorvane-count"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
times=()
for _ in $(seq 1 30); do
    start=$(date +%s%N)
    HOME="$home" "$tool" count 1601/1/1 2999/12/31 >/dev/null
    end=$(date +%s%N)
    times+=($(( (end - start) / 1000 )))
done
printf '%s\n' "${times[@]}" | sort -n | awk '{ a[NR] = $1 } END { printf "median %.1f ms, min %.1f ms, max %.1f ms over %d runs\n", a[int((NR + 1) / 2)] / 1000, a[1] / 1000, a[NR] / 1000, NR }'
