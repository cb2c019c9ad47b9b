#!/usr/bin/env bash
# Time from the start of the process to its window being mapped, for the
# program and for a bare Qt Widgets window (bench/BareWindow.cpp, one label,
# built with the same build type) started in turn in the same run. All run on
# one private Xvfb display without a window manager; xev watches the root
# window, and a start ends with the MapNotify of the top-level window that
# bears the expected title (other windows, such as a message box, are passed
# over). The program starts two ways, each with the standard files shipped
# beside it and a home of its own:
#   later start  the data folder holds the copies a first run made, no settings file
#   first run    an empty home: the data folder is provisioned first
# Besides the wall times it prints the processor time the process had used
# when its window was mapped (all threads, from /proc/PID/task/*/schedstat),
# which neighbours on a busy machine change far less. Prints each median and
# the ratios to the bare window. Needs xvfb and x11-utils (scripts/deps.sh e2e).
# Usage: bench/startup_time.sh [BUILD_DIR] [RUNS]   (default: build-rel, a Release build; 21 runs of each)
set -euo pipefail
build=${1:-build-rel}
runs=${2:-21}
program="$(cd "$build/bin" && pwd)/quorvane"
bare="$(cd "$build/bench" && pwd)/bare_window"
title_program='Quorvane - 期間内の平日・休日を数える'
title_bare='bare-qt-window'
scratch=$(mktemp -d)
display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
cleanup() {
    [ -n "${XEV_PID:-}" ] && kill "$XEV_PID" 2>/dev/null
    kill "$xvfb" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT
export DISPLAY=$display
for _ in $(seq 1 100); do xprop -root >/dev/null 2>&1 && break; sleep 0.05; done
coproc XEV { exec xev -root -event substructure 2>/dev/null; }
sleep 0.3

# Reads what xev has printed so far and throws it away.
drain() {
    local line
    while read -r -t 0.05 -u "${XEV[0]}" line; do :; done
}

# Processor time in microseconds that process pid has used so far, all threads.
cpu_us() {
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ ns += $1 } END { printf "%d", ns / 1000 }'
}

# Starts "$@" with home as HOME and XDG_RUNTIME_DIR; prints the microseconds
# from the start to the MapNotify of its window titled title, and the
# processor time used by then.
time_to_map() {
    local home=$1 title=$2
    shift 2
    drain
    local start=$EPOCHREALTIME
    HOME="$home" XDG_RUNTIME_DIR="$home" "$@" >/dev/null 2>&1 &
    local pid=$!
    local line end="" cpu="" window
    while read -r -t 10 -u "${XEV[0]}" line; do
        [[ $line == MapNotify* ]] || continue
        end=$EPOCHREALTIME
        cpu=$(cpu_us "$pid")
        read -r -t 1 -u "${XEV[0]}" line # "event 0x..., window 0x..., override NO"
        window=$(sed -n 's/.*window \(0x[0-9a-f]*\).*/\1/p' <<<"$line")
        if xprop -id "$window" WM_NAME 2>/dev/null | grep -qF "\"$title\""; then
            break
        fi
        end=""
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    if [ -z "$end" ]; then
        echo "startup_time.sh: no window titled '$title' from $*" >&2
        exit 1
    fi
    echo "$(( ${end/./} - ${start/./} )) $cpu"
}

# A home as a first run leaves it: the program's data folder provisioned,
# its single-instance lock and socket gone.
template="$scratch/template"
mkdir -p "$template"
time_to_map "$template" "$title_program" "$program" >/dev/null
find "$template" \( -name '*.lock' -o -name '*.socket' \) -delete
if [ -z "$(find "$template" -name Holiday.TXT)" ]; then
    echo "startup_time.sh: the first run provisioned no data folder" >&2
    exit 1
fi

declare -a wall_later cpu_later wall_first cpu_first wall_bare cpu_bare
run=0
record() { # name wall cpu
    eval "wall_$1+=($2)"
    eval "cpu_$1+=($3)"
}
# One untimed round first: the files and libraries are in the page cache.
rm -rf "$scratch/h" && mkdir "$scratch/h" && time_to_map "$scratch/h" "$title_bare" "$bare" >/dev/null
for _ in $(seq 1 "$runs"); do
    run=$((run + 1))
    # The order of the three turns changes from round to round.
    for kind in $(printf 'later\nfirst\nbare\n' | awk -v r="$run" '{ a[NR] = $0 } END { for (i = 0; i < 3; i++) print a[(i + r) % 3 + 1] }'); do
        home="$scratch/h"
        rm -rf "$home"
        case "$kind" in
        later) cp -a "$template" "$home"; record later $(time_to_map "$home" "$title_program" "$program") ;;
        first) mkdir "$home"; record first $(time_to_map "$home" "$title_program" "$program") ;;
        bare) mkdir "$home"; record bare $(time_to_map "$home" "$title_bare" "$bare") ;;
        esac
    done
done

median() { printf '%s\n' "$@" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
wl=$(median "${wall_later[@]}"); cl=$(median "${cpu_later[@]}")
wf=$(median "${wall_first[@]}"); cf=$(median "${cpu_first[@]}")
wb=$(median "${wall_bare[@]}"); cb=$(median "${cpu_bare[@]}")
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg); $runs runs of each, in turn; fork to MapNotify"
awk -v wl="$wl" -v cl="$cl" -v wf="$wf" -v cf="$cf" -v wb="$wb" -v cb="$cb" 'BEGIN {
    printf "                        wall median   cpu median   ratio to bare (wall, cpu)\n"
    printf "quorvane, later start   %8.1f ms  %8.1f ms   %.2f  %.2f\n", wl / 1000, cl / 1000, wl / wb, cl / cb
    printf "quorvane, first run     %8.1f ms  %8.1f ms   %.2f  %.2f\n", wf / 1000, cf / 1000, wf / wb, cf / cb
    printf "bare Qt window          %8.1f ms  %8.1f ms\n", wb / 1000, cb / 1000
}'
