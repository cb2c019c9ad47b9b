#!/usr/bin/env bash
# Time from process start to the main window mapped, measured from outside:
# the program runs on a private Xvfb display with a fresh home (first run:
# the data folder is provisioned), and xdotool polls until a visible window
# with the exact title exists. Needs xvfb and xdotool (apt-get install xvfb xdotool).
# Usage: bench/startup_time.sh [BUILD_DIR] [RUNS]   (default: build-rel, 15 runs)
set -euo pipefail
build=${1:-build-rel}
runs=${2:-15}
program="$(cd "$build/bin" && pwd)/quorvane"
title='^Quorvane - 期間内の平日・休日を数える$'
display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 1280x800x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
sleep 1
export DISPLAY=$display
times=()
for _ in $(seq 1 "$runs"); do
    home=$(mktemp -d)
    start=$(date +%s%N)
    HOME="$home" XDG_RUNTIME_DIR="$home" "$program" >/dev/null 2>&1 &
    pid=$!
    until xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; do
        sleep 0.002
    done
    end=$(date +%s%N)
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    rm -rf "$home"
    times+=($(( (end - start) / 1000 )))
done
printf '%s\n' "${times[@]}" | sort -n | awk '{ a[NR] = $1 } END { printf "median %.1f ms, min %.1f ms, max %.1f ms over %d runs\n", a[int((NR + 1) / 2)] / 1000, a[1] / 1000, a[NR] / 1000, NR }'
