#!/usr/bin/env bash
# Time from process start to the window on screen, for the program and for a
# bare Qt Widgets window (bench/BareWindow.cpp, one label) started alternately
# in the same run, measured from outside: each runs on a private Xvfb display
# with a fresh home (for the program a first run: the data folder is
# provisioned), and xdotool polls until a visible window with the exact title
# exists. Prints both medians and their ratio. Needs xvfb and xdotool
# (scripts/deps.sh e2e).
# Usage: bench/startup_time.sh [BUILD_DIR] [RUNS]   (default: build-rel, a Release build; 15 runs of each)
set -euo pipefail
build=${1:-build-rel}
runs=${2:-15}
program="$(cd "$build/bin" && pwd)/quorvane"
bare="$(cd "$build/bench" && pwd)/bare_window"
display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 1280x800x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
sleep 1
export DISPLAY=$display
# Microseconds from the start of the command to its window being visible.
time_to_window() {
    local title=$1
    shift
    local home
    home=$(mktemp -d)
    local start=$EPOCHREALTIME
    HOME="$home" XDG_RUNTIME_DIR="$home" "$@" >/dev/null 2>&1 &
    local pid=$!
    until xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; do
        sleep 0.002
    done
    local end=$EPOCHREALTIME
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    rm -rf "$home"
    echo $(( ${end/./} - ${start/./} ))
}
program_times=()
bare_times=()
for _ in $(seq 1 "$runs"); do
    program_times+=("$(time_to_window '^Quorvane - 期間内の平日・休日を数える$' "$program")")
    bare_times+=("$(time_to_window '^bare-qt-window$' "$bare")")
done
median() { printf '%s\n' "$@" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
p=$(median "${program_times[@]}")
b=$(median "${bare_times[@]}")
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg); $runs runs of each, alternately"
awk -v p="$p" -v b="$b" 'BEGIN {
    printf "quorvane          median %7.1f ms\n", p / 1000
    printf "bare Qt window    median %7.1f ms\n", b / 1000
    printf "ratio %.2f\n", p / b
}'
