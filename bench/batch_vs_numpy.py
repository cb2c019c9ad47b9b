#!/usr/bin/python3
"""Times `quorvane-count batch` on 1,000,000 random periods over 1950..2049
read from a file, through the whole process, against numpy's vectorised
busday_count on the same million pairs already in memory, with a
Saturday/Sunday mask and the same holidays (the rest days by rule that
`quorvane-count ics` exports from the standard files). Both are timed in this
one run, alternately, and their medians compared; the answers are compared as
well. On a busy machine the CPU times say more than the wall times.

The tool answers the usual lines on as many threads as the processors it may
run on; CPUS pins both sides to a list of processors, as taskset -c would
(0,1 for a machine of two, as CI has).

Usage: bench/batch_vs_numpy.py [BUILD_DIR] [RUNS] [CPUS]
  BUILD_DIR  a Release build (default build-rel)
  RUNS       timed runs of each side (default 7)
  CPUS       processors to run on, such as 0,1 or 0-3 (default: all)
Needs python3-numpy (scripts/deps.sh bench).
"""
import os
import re
import resource
import subprocess
import sys
import tempfile
import time

import numpy as np

PAIRS = 1_000_000


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build-rel"
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    if len(sys.argv) > 3:
        cpus = set()
        for part in sys.argv[3].split(","):
            first, _, last = part.partition("-")
            cpus.update(range(int(first), int(last or first) + 1))
        os.sched_setaffinity(0, cpus) # the tool, a child, inherits it
    tool = os.path.join(build, "bin", "quorvane-count")
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, HOME=home, LANG="ja_JP.UTF-8", LC_ALL="ja_JP.UTF-8", TZ="Asia/Tokyo")
        env.pop("XDG_DATA_HOME", None)

        rng = np.random.default_rng(20261216)
        first = np.datetime64("1950-01-01")
        span = (np.datetime64("2049-12-31") - first).astype(int) + 1
        a = first + rng.integers(0, span, PAIRS).astype("timedelta64[D]")
        b = first + rng.integers(0, span, PAIRS).astype("timedelta64[D]")
        periods = os.path.join(home, "periods.csv")
        with open(periods, "w", encoding="ascii") as f:
            f.write("from,to\n")
            f.write("\n".join(f"{x},{y}" for x, y in zip(a.astype(str), b.astype(str))))
            f.write("\n")

        # The rest days that the rules make (weekly ones aside), 1949..2050.
        ics = subprocess.run([tool, "ics", "1949", "2050"], env=env, capture_output=True, check=True).stdout
        dates = [d.decode() for d in re.findall(rb"DTSTART;VALUE=DATE:(\d{8})", ics)]
        holidays = np.array([f"{d[0:4]}-{d[4:6]}-{d[6:8]}" for d in dates], dtype="datetime64[D]")

        # The two sides run alternately, so that both meet the same machine.
        out_path = os.path.join(home, "counts.csv")
        lo = np.minimum(a, b)
        hi = np.maximum(a, b)
        calendar = np.busdaycalendar(weekmask="1111100", holidays=holidays)
        tool_times = []
        tool_cpu = []
        numpy_times = []
        numpy_cpu = []
        for _ in range(runs):
            # quorvane-count: the whole process, file in, CSV out.
            with open(out_path, "wb") as out:
                before = resource.getrusage(resource.RUSAGE_CHILDREN)
                start = time.perf_counter()
                subprocess.run([tool, "batch", "--input", periods], env=env, stdout=out, check=True)
                tool_times.append(time.perf_counter() - start)
                after = resource.getrusage(resource.RUSAGE_CHILDREN)
                tool_cpu.append(after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime)
            # numpy: working days of (from, to], the pairs ordered, already in memory.
            cpu = time.process_time()
            start = time.perf_counter()
            expected = np.busday_count(lo + 1, hi + 1, busdaycal=calendar)
            numpy_times.append(time.perf_counter() - start)
            numpy_cpu.append(time.process_time() - cpu)

        working = np.loadtxt(out_path, delimiter=",", skiprows=1, usecols=3, dtype=np.int64)
        mismatches = int(np.count_nonzero(working != expected))

    def median(times):
        return sorted(times)[len(times) // 2]

    def summary(times):
        return f"median {median(times):.3f} s, best {min(times):.3f} s"

    print(f"pairs: {PAIRS:,}, holidays: {len(holidays)}, runs: {runs} of each, interleaved, "
          f"processors: {len(os.sched_getaffinity(0))} of {os.cpu_count()}, "
          f"load average: {' '.join(f'{x:.1f}' for x in os.getloadavg())}")
    print(f"quorvane-count batch (whole process, file -> CSV): wall {summary(tool_times)}; cpu {summary(tool_cpu)}")
    print(f"numpy busday_count (pairs in memory):               wall {summary(numpy_times)}; cpu {summary(numpy_cpu)}")
    print(f"ratio quorvane-count / numpy, median wall time: {median(tool_times) / median(numpy_times):.2f}")
    print(f"ratio quorvane-count / numpy, median cpu time:  {median(tool_cpu) / median(numpy_cpu):.2f}")
    print(f"answers that differ from numpy: {mismatches}")
    return 1 if mismatches else 0


if __name__ == "__main__":
    sys.exit(main())
