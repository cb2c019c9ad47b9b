#!/usr/bin/env bash
# Start-up against the yardstick of ../shared/tools/startwait (its README):
# the milliseconds from fork to the MapNotify of the top-level window with the
# exact title, measured by startwait, for its bare Qt Widgets window (one label
# with Japanese text) and for the program, both under LANG=ja_JP.UTF-8 on one
# private Xvfb display without a window manager, the sides alternated in one
# run (the order changes every round). The program starts two ways:
#   later start  the data folder holds the standard files, no settings file
#   first run    an empty home: the data folder is provisioned first
# Besides the wall time it gives the processor time of startwait and the
# started process together (user + system, from wait4; the process is killed
# once its window is mapped), which neighbours on a busy machine change far
# less. Prints medians with their spread (min-max), the median of the
# per-round ratios to the bare window, the processors and the load average.
#
# Then, in the same way, the first frame (bench/first_frame.c): fork to the
# first painted frame of each window, and how often its pixels changed in the
# 400 ms after it (0: the first frame was complete, no control drawn late).
#
# Usage: bench/startup_time.sh [BUILD_DIR] [RUNS] [CPUS] [OLD_BUILD]
#   BUILD_DIR  a Release build (default build-rel); RUNS rounds (default 31);
#   CPUS       processors for taskset, e.g. 2,3 (default: not pinned; - for none);
#   OLD_BUILD  a Release build of the code before, timed as a later start too.
# STARTWAIT: the folder of startwait.c and bare.cpp (default: the first
# shared/tools/startwait above this tree). Run it under `dbus-run-session --`
# to time a start with a session bus (without one, Qt on both sides spawns
# dbus-launch). Needs xvfb, libx11-dev and the ja_JP.UTF-8 locale.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build-rel}" && pwd)
runs=${2:-31}
cpus=${3:-}
[ "$cpus" = - ] && cpus=
old=${4:+$(cd "$4" && pwd)}
if [ -z "${STARTWAIT:-}" ]; then
    dir=$here
    while [ "$dir" != / ] && [ ! -f "$dir/shared/tools/startwait/startwait.c" ]; do dir=$(dirname "$dir"); done
    STARTWAIT=$dir/shared/tools/startwait
fi
[ -f "$STARTWAIT/startwait.c" ] || { echo "startup_time.sh: no startwait tool (set STARTWAIT)" >&2; exit 1; }
"$STARTWAIT/build.sh" "$build/startwait" >/dev/null
gcc -O2 -o "$build/startwait/first_frame" "$here/first_frame.c" -lX11
locale -a | grep -qix 'ja_JP.utf8' || { echo "startup_time.sh: no ja_JP.UTF-8 locale (localedef -i ja_JP -f UTF-8 ja_JP.UTF-8)" >&2; exit 1; }

scratch=$(mktemp -d)
display=:$((110 + RANDOM % 50))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$scratch"' EXIT
export DISPLAY=$display
for _ in $(seq 1 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done

LANG=ja_JP.UTF-8 LC_ALL= python3 - "$build" "$runs" "$cpus" "$scratch" "$build/startwait" "$old" <<'EOF'
import os, shutil, statistics, subprocess, sys
build, runs, cpus, scratch, tools, old = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4], sys.argv[5], sys.argv[6]
program = os.path.join(build, "bin", "quorvane")
standard = [f for f in os.listdir(os.path.join(build, "bin")) if f.endswith(".TXT")]
sides = {
    "bare": ("Bare - 期間内", os.path.join(tools, "bare")),
    "later": ("Quorvane - 期間内の平日・休日を数える", program),
    "first": ("Quorvane - 期間内の平日・休日を数える", program),
}
if old:
    sides["old"] = ("Quorvane - 期間内の平日・休日を数える", os.path.join(old, "bin", "quorvane"))
names = {"later": "quorvane, later start", "first": "quorvane, first run", "old": "old build, later start",
         "bare": "bare Qt window"}

def home_for(side):
    home = os.path.join(scratch, "home")
    shutil.rmtree(home, ignore_errors=True)
    os.makedirs(os.path.join(home, "run"), mode=0o700)
    if side in ("later", "old"):
        data = os.path.join(home, ".local/share/KELMBRAT/Quorvane")
        os.makedirs(data)
        for f in standard:
            shutil.copy(os.path.join(build, "bin", f), data)
    return home

def start(side, tool="startwait"):
    title, command = sides[side]
    home = home_for(side)
    env = dict(os.environ, LANG="ja_JP.UTF-8", HOME=home, XDG_RUNTIME_DIR=os.path.join(home, "run"))
    argv = [os.path.join(tools, tool), title, command]
    if cpus and tool == "startwait":
        argv = ["taskset", "-c", cpus] + argv
    elif cpus:  # first_frame reads the window back all the time: not on the program's processors
        argv = [os.path.join(tools, tool), title, "taskset", "-c", cpus, command]
    p = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
    out = p.stdout.read()
    _, status, usage = os.wait4(p.pid, 0)
    if status != 0:
        sys.exit("startup_time.sh: no window from " + command)
    if tool != "startwait":
        return [float(x) for x in out.split()]
    return float(out), (usage.ru_utime + usage.ru_stime) * 1e3

load_before = open("/proc/loadavg").read().split()[:3]
start("bare"); start("later")  # the files and libraries in the page cache
wall = {s: [] for s in sides}
cpu = {s: [] for s in sides}
order = list(sides)
for r in range(runs):
    for side in order[r % len(order):] + order[:r % len(order)]:
        w, c = start(side)
        wall[side].append(w)
        cpu[side].append(c)
load_after = open("/proc/loadavg").read().split()[:3]

def spread(v):
    return "%6.1f (%.1f-%.1f)" % (statistics.median(v), min(v), max(v))

def ratio(a, b):
    r = sorted(x / y for x, y in zip(a, b))
    return "%.2f (%.2f-%.2f)" % (statistics.median(r), r[0], r[-1])

print("processors: %s; load average %s before, %s after; %d rounds, sides alternated; "
      "fork to MapNotify (startwait), LANG=ja_JP.UTF-8, %s" %
      (cpus or "not pinned", " ".join(load_before), " ".join(load_after), runs,
       "session bus" if os.environ.get("DBUS_SESSION_BUS_ADDRESS") else "no session bus"))
print("%-24s %-22s %-22s %-18s %s" % ("", "wall ms", "cpu ms", "wall / bare", "cpu / bare"))
for side in sides:
    extra = ("%-18s %s" % (ratio(wall[side], wall["bare"]), ratio(cpu[side], cpu["bare"]))) if side != "bare" else ""
    print("%-24s %-22s %-22s %s" % (names[side], spread(wall[side]), spread(cpu[side]), extra))

frames = {s: [] for s in sides if s != "first"}
late = {s: 0 for s in frames}
order = list(frames)
for r in range((runs + 1) // 2):
    for side in order[r % len(order):] + order[:r % len(order)]:
        mapped, painted, changes = start(side, "first_frame")
        frames[side].append(painted)
        late[side] += changes > 0
print("first frame, %d rounds:  wall ms to the first painted frame   / bare      rounds with a later change" %
      len(frames["bare"]))
for side in frames:
    extra = ratio(frames[side], frames["bare"]) if side != "bare" else ""
    print("%-24s %-36s %-12s %d" % (names[side], spread(frames[side]), extra, late[side]))
EOF
