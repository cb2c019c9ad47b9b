#!/usr/bin/python3
"""Times the per-day outputs of quorvane-count against their yardsticks in
the same run, the sides alternately, each the whole process writing to a file:

- `days 1601/1/1 2999/12/31` (CSV, and with --json) against `batch` on as
  many lines (510,974: every day of the range against 1601-01-01, written
  yyyy-mm-dd), with the peak memory of each and of `days` over one year (the
  memory stays flat: the whole range takes what one year takes);
- `ics 1601 2999` over a Holiday.TXT of 100,000 named lines of distinct names
  (tools/make_slow_inputs.py named-100000), against the target of 1 s of CPU;
- with BASE_BUILD (a Release build of the code before the change), the old
  build's `days` and `ics` beside them (the old ics of the named lines only
  once: it takes about a minute), and the outputs of both compared byte for
  byte (DTSTAMP, the time of the export, aside).

Medians and spread (best .. worst) of wall and CPU time, peak resident memory.

Usage: bench/per_day_outputs.py [BUILD_DIR] [RUNS] [CPUS] [BASE_BUILD]
  CPUS  processors for every side, such as 0, 0,1 or 0-3 (default: all)
"""
import datetime
import os
import subprocess
import sys
import tempfile
import time


def parse_cpus(text):
    cpus = set()
    for part in text.split(","):
        first, _, last = part.partition("-")
        cpus.update(range(int(first), int(last or first) + 1))
    return cpus


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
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
        lines = os.path.join(home, "days.csv")
        first = datetime.date(1601, 1, 1)
        count = (datetime.date(2999, 12, 31) - first).days + 1
        with open(lines, "w", encoding="ascii") as f:
            f.write("from,to\n")
            for k in range(count):
                f.write(f"1601-01-01,{first + datetime.timedelta(days=k)}\n")
        cases = os.path.join(home, "cases")
        subprocess.run([sys.executable, os.path.join(root, "tools", "make_slow_inputs.py"),
                        os.path.join(root, "resources"), cases, "named-100000"], check=True,
                       stdout=subprocess.DEVNULL)
        named = os.path.join(cases, "named-100000")

        def process(binary, args, out):
            def run():
                with open(out, "wb") as f:
                    start = time.perf_counter()
                    child = subprocess.Popen([binary] + args, env=env, stdout=f)
                    _, status, usage = os.wait4(child.pid, 0)
                    wall = time.perf_counter() - start
                    assert os.waitstatus_to_exitcode(status) == 0, args
                    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss
            return run

        out = lambda name: os.path.join(home, name)
        whole = ["days", "1601/1/1", "2999/12/31"]
        sides = {
            "batch, 510,974 ISO lines": process(tool, ["batch", "--input", lines], out("batch.out")),
            "days 1601-2999": process(tool, whole, out("days.out")),
            "days 1601-2999 --json": process(tool, whole + ["--json"], out("days-json.out")),
            "days 2026 (one year)": process(tool, ["days", "2026/1/1", "2026/12/31"], out("year.out")),
            "ics 1601 2999, 100,000 named lines": process(tool, ["ics", "1601", "2999", "--data", named],
                                                          out("named.ics")),
            "ics 1601 2999, standard files": process(tool, ["ics", "1601", "2999"], out("std.ics")),
        }
        if base:
            old = os.path.join(base, "bin", "quorvane-count")
            sides["old build: days 1601-2999"] = process(old, whole, out("old-days.out"))
            sides["old build: days 1601-2999 --json"] = process(old, whole + ["--json"], out("old-days-json.out"))
            sides["old build: ics 1601 2999, standard files"] = process(old, ["ics", "1601", "2999"], out("old-std.ics"))
        times = {name: [] for name in sides}
        for _ in range(runs):
            for name, run in sides.items():
                times[name].append(run())
        differ = []
        if base:
            times["old build: ics 1601 2999, 100,000 named lines (once)"] = [
                process(old, ["ics", "1601", "2999", "--data", named], out("old-named.ics"))()]

            def same(a, b, stamp=False):
                with open(out(a), "rb") as x, open(out(b), "rb") as y:
                    if not stamp:
                        return x.read() == y.read()
                    keep = lambda f: [l for l in f.read().split(b"\r\n") if not l.startswith(b"DTSTAMP:")]
                    return keep(x) == keep(y)

            for new, old_out, stamp in (("days.out", "old-days.out", False), ("days-json.out", "old-days-json.out", False),
                                        ("std.ics", "old-std.ics", True), ("named.ics", "old-named.ics", True)):
                if not same(new, old_out, stamp):
                    differ.append(new)

    def median(values):
        return sorted(values)[len(values) // 2]

    print(f"runs: {runs} of each, interleaved, processors: {len(os.sched_getaffinity(0))} of {os.cpu_count()}, "
          f"load average: {' '.join(f'{x:.1f}' for x in os.getloadavg())}")
    medians = {}
    for name, values in times.items():
        walls = [w for w, _, _ in values]
        cpus = [c for _, c, _ in values]
        rss = max(m for _, _, m in values)
        medians[name] = (median(walls), median(cpus))
        print(f"{name:52s} wall {median(walls):.3f} s ({min(walls):.3f}..{max(walls):.3f}); "
              f"cpu {median(cpus):.3f} s ({min(cpus):.3f}..{max(cpus):.3f}); peak {rss / 1024:.1f} MB")

    def ratio(a, b):
        (aw, ac), (bw, bc) = medians[a], medians[b]
        print(f"  {a} / {b}: wall {aw / bw:.2f}, cpu {ac / bc:.2f}")

    print("ratios of the medians:")
    ratio("days 1601-2999", "batch, 510,974 ISO lines")
    ratio("days 1601-2999 --json", "batch, 510,974 ISO lines")
    if base:
        ratio("days 1601-2999", "old build: days 1601-2999")
        ratio("days 1601-2999 --json", "old build: days 1601-2999 --json")
        ratio("ics 1601 2999, standard files", "old build: ics 1601 2999, standard files")
        print(f"outputs that differ from the old build's: {', '.join(differ) if differ else 'none'}")
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
