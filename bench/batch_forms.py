#!/usr/bin/python3
"""Times the forms of `quorvane-count batch` that once left its usual path,
each against its yardstick in the same run, the sides alternately:

- `batch --after` on a million "DATE,N" lines (dates 1950..2049, N within
  +-500 and within +-5000) against numpy's busday_offset on the same dates
  and counts already in memory (a Saturday/Sunday mask and the holidays that
  `quorvane-count ics` exports; one call, roll="backward", which gives the
  tool's answer for every N > 0 and for every N < 0 from a working day);
- `batch` on yyyy/m/d lines, and on ISO lines with --era, against `batch`
  on the same periods written yyyy-mm-dd;
- with BASE_BUILD (a Release build of the code before the change), the old
  build on ISO lines and on the --after lines, so that the same run shows what
  became faster and that nothing became slower.

Every side is the whole process, file in, output to a file. Medians and the
spread (best .. worst) of wall and CPU time; the answers of --after are
compared with numpy's (the two rolls taken apart, outside the timing), and
with BASE_BUILD the outputs of both builds byte for byte.

Usage: bench/batch_forms.py [BUILD_DIR] [RUNS] [CPUS] [BASE_BUILD]
  CPUS  processors for every side, such as 0, 0,1 or 0-3 (default: all)
Needs python3-numpy (scripts/deps.sh bench).
"""
import filecmp
import os
import re
import resource
import subprocess
import sys
import tempfile
import time

import numpy as np

LINES = 1_000_000


def parse_cpus(text):
    cpus = set()
    for part in text.split(","):
        first, _, last = part.partition("-")
        cpus.update(range(int(first), int(last or first) + 1))
    return cpus


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build-rel"
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    if len(sys.argv) > 3 and sys.argv[3] not in ("", "all"):
        os.sched_setaffinity(0, parse_cpus(sys.argv[3]))
    base = sys.argv[4] if len(sys.argv) > 4 else None
    tool = os.path.join(build, "bin", "quorvane-count")
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, HOME=home, LANG="ja_JP.UTF-8", LC_ALL="ja_JP.UTF-8", TZ="Asia/Tokyo")
        env.pop("XDG_DATA_HOME", None)
        env.pop("XDG_CONFIG_HOME", None)

        rng = np.random.default_rng(20270103)
        first = np.datetime64("1950-01-01")
        span = (np.datetime64("2049-12-31") - first).astype(int) + 1
        a = first + rng.integers(0, span, LINES).astype("timedelta64[D]")
        b = first + rng.integers(0, span, LINES).astype("timedelta64[D]")
        n500 = rng.integers(-500, 501, LINES)
        n5000 = rng.integers(-5000, 5001, LINES)

        def write(name, header, rows):
            path = os.path.join(home, name)
            with open(path, "w", encoding="ascii") as f:
                f.write(header + "\n")
                f.write("\n".join(rows))
                f.write("\n")
            return path

        def slash(d):
            y, m, day = d.split("-")
            return f"{y}/{int(m)}/{int(day)}"

        iso_a = a.astype(str)
        iso_b = b.astype(str)
        iso = write("iso.csv", "from,to", (f"{x},{y}" for x, y in zip(iso_a, iso_b)))
        slashes = write("slash.csv", "from,to", (f"{slash(x)},{slash(y)}" for x, y in zip(iso_a, iso_b)))
        after500 = write("after500.csv", "date,n", (f"{x},{n}" for x, n in zip(iso_a, n500)))
        after5000 = write("after5000.csv", "date,n", (f"{x},{n}" for x, n in zip(iso_a, n5000)))

        ics = subprocess.run([tool, "ics", "1900", "2099"], env=env, capture_output=True, check=True).stdout
        dates = [d.decode() for d in re.findall(rb"DTSTART;VALUE=DATE:(\d{8})", ics)]
        holidays = np.array([f"{d[0:4]}-{d[4:6]}-{d[6:8]}" for d in dates], dtype="datetime64[D]")
        calendar = np.busdaycalendar(weekmask="1111100", holidays=holidays)

        def process(binary, args, out):
            def run():
                with open(out, "wb") as f:
                    before = resource.getrusage(resource.RUSAGE_CHILDREN)
                    start = time.perf_counter()
                    subprocess.run([binary] + args, env=env, stdout=f, check=True)
                    wall = time.perf_counter() - start
                    after = resource.getrusage(resource.RUSAGE_CHILDREN)
                    return wall, after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime
            return run

        def numpy_offset(n):
            def run():
                cpu = time.process_time()
                start = time.perf_counter()
                np.busday_offset(a, n, roll="backward", busdaycal=calendar)
                return time.perf_counter() - start, time.process_time() - cpu
            return run

        out = lambda name: os.path.join(home, name)
        sides = {
            "batch ISO lines": process(tool, ["batch", "--input", iso], out("iso.out")),
            "batch yyyy/m/d lines": process(tool, ["batch", "--input", slashes], out("slash.out")),
            "batch ISO lines --era": process(tool, ["batch", "--era", "--input", iso], out("era.out")),
            "batch --after, N within 500": process(tool, ["batch", "--after", "--input", after500], out("a500.out")),
            "batch --after, N within 5000": process(tool, ["batch", "--after", "--input", after5000], out("a5000.out")),
            "numpy busday_offset, N within 500": numpy_offset(n500),
            "numpy busday_offset, N within 5000": numpy_offset(n5000),
        }
        if base:
            old = os.path.join(base, "bin", "quorvane-count")
            sides["old build: batch ISO lines"] = process(old, ["batch", "--input", iso], out("old-iso.out"))
            sides["old build: batch yyyy/m/d lines"] = process(old, ["batch", "--input", slashes], out("old-slash.out"))
            sides["old build: batch ISO lines --era"] = process(old, ["batch", "--era", "--input", iso], out("old-era.out"))
            sides["old build: batch --after, N within 500"] = process(
                old, ["batch", "--after", "--input", after500], out("old-a500.out"))
        times = {name: [] for name in sides}
        for _ in range(runs):
            for name, run in sides.items():
                times[name].append(run())

        # The answers: numpy with the roll that matches each sign, N = 0 the date itself.
        mismatches = 0
        for n, path in ((n500, "a500.out"), (n5000, "a5000.out")):
            forward = np.busday_offset(a, n, roll="backward", busdaycal=calendar)
            backward = np.busday_offset(a, n, roll="forward", busdaycal=calendar)
            expected = np.where(n > 0, forward, np.where(n < 0, backward, a))
            got = np.loadtxt(out(path), delimiter=",", skiprows=1, usecols=2, dtype="datetime64[D]")
            mismatches += int(np.count_nonzero(got != expected))
        differ = []
        if base:
            for new, old in (("iso.out", "old-iso.out"), ("slash.out", "old-slash.out"), ("era.out", "old-era.out"),
                             ("a500.out", "old-a500.out")):
                if not filecmp.cmp(out(new), out(old), shallow=False):
                    differ.append(new)

    def median(values):
        return sorted(values)[len(values) // 2]

    print(f"lines: {LINES:,}, holidays: {len(holidays)}, runs: {runs} of each, interleaved, "
          f"processors: {len(os.sched_getaffinity(0))} of {os.cpu_count()}, "
          f"load average: {' '.join(f'{x:.1f}' for x in os.getloadavg())}")
    medians = {}
    for name, values in times.items():
        walls = [w for w, _ in values]
        cpus = [c for _, c in values]
        medians[name] = (median(walls), median(cpus))
        print(f"{name:40s} wall {median(walls):.3f} s ({min(walls):.3f}..{max(walls):.3f}); "
              f"cpu {median(cpus):.3f} s ({min(cpus):.3f}..{max(cpus):.3f})")

    def ratio(a_name, b_name):
        (aw, ac), (bw, bc) = medians[a_name], medians[b_name]
        print(f"  {a_name} / {b_name}: wall {aw / bw:.2f}, cpu {ac / bc:.2f}")

    print("ratios of the medians:")
    ratio("batch --after, N within 500", "numpy busday_offset, N within 500")
    ratio("batch --after, N within 5000", "numpy busday_offset, N within 5000")
    ratio("batch yyyy/m/d lines", "batch ISO lines")
    ratio("batch ISO lines --era", "batch ISO lines")
    if base:
        ratio("batch ISO lines", "old build: batch ISO lines")
        ratio("batch yyyy/m/d lines", "old build: batch yyyy/m/d lines")
        ratio("batch ISO lines --era", "old build: batch ISO lines --era")
        ratio("batch --after, N within 500", "old build: batch --after, N within 500")
        print(f"outputs that differ from the old build's: {', '.join(differ) if differ else 'none'}")
    print(f"--after answers that differ from numpy: {mismatches}")
    return 1 if mismatches or differ else 0


if __name__ == "__main__":
    sys.exit(main())
