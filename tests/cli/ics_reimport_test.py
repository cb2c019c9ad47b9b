#!/usr/bin/env python3
"""Imports an export of `quorvane-count ics` into a real calendar program
(khal, with a vdir calendar in a temporary folder), changes the rules so that
two days change their kind, imports the new export into the same calendar and
reads the calendar back: one event per day, each as the newer export says.

Usage: ics_reimport_test.py QUORVANE_COUNT
Runs with a temporary HOME; the rules are copies of the standard files.
"""
import datetime
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

TOOL = None
RESOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources")

# 8/13-8/14 a workplace holiday (休日). Then 8/13 becomes a working day (出勤日)
# and 8/14 a national holiday (祝日) by a new line of Holiday.TXT.
FIRST_SPECIALDAY = "[Holiday of Week]\nSun\n[Special Holiday]\n2026/8/13-2026/8/14 # 夏季休暇\n"
SECOND_SPECIALDAY = "[Holiday of Week]\nSun\n[Special Holiday]\n2026/8/14 # 夏季休暇\n[Working Holiday]\n2026/8/13 # 棚卸し\n"
ADDED_HOLIDAY = "2026/8/14 # 臨時の祝日\n"


class IcsReimportTest(unittest.TestCase):
    def setUp(self):
        self.khal = shutil.which("khal")
        self.assertIsNotNone(self.khal, "khal is missing: scripts/deps.sh test installs it")
        work = tempfile.TemporaryDirectory()
        self.addCleanup(work.cleanup)
        self.work = work.name
        self.env = dict(os.environ, HOME=os.path.join(self.work, "home"))
        for name in ("XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"):
            self.env.pop(name, None)
        os.mkdir(self.env["HOME"])
        self.rules = os.path.join(self.work, "rules")
        os.mkdir(self.rules)
        for name in ("Holiday.TXT", "Syunbun.TXT", "Syuubun.TXT"):
            shutil.copy(os.path.join(RESOURCES, name), self.rules)
        calendar = os.path.join(self.work, "calendar")
        os.mkdir(calendar)
        self.config = os.path.join(self.work, "khal.conf")
        with open(self.config, "w", encoding="utf-8") as f:
            f.write(f"[calendars]\n[[quorvane]]\npath = {calendar}\ntype = calendar\n"
                    "[locale]\ntimeformat = %H:%M\ndateformat = %Y-%m-%d\nlongdateformat = %Y-%m-%d\n"
                    "datetimeformat = %Y-%m-%d %H:%M\nlongdatetimeformat = %Y-%m-%d %H:%M\n"
                    f"[sqlite]\npath = {os.path.join(self.work, 'khal.db')}\n")

    def write_rules(self, specialday, edited):
        """Writes Specialday.TXT, dated edited (a rule file's edit moves its time forward)."""
        path = os.path.join(self.rules, "Specialday.TXT")
        with open(path, "w", encoding="utf-8") as f:
            f.write(specialday)
        os.utime(path, (edited, edited))

    def export_and_import(self):
        """Exports 2026 with the forced working days and imports it; returns the export's events."""
        export = subprocess.run([TOOL, "ics", "2026", "--working-days", "--data", self.rules],
                                capture_output=True, env=self.env, check=False)
        self.assertEqual(export.returncode, 0, export.stderr.decode())
        path = os.path.join(self.work, "export.ics")
        with open(path, "wb") as f:
            f.write(export.stdout)
        self.khal_run("import", "--batch", path)
        return export.stdout.count(b"BEGIN:VEVENT")

    def khal_run(self, *args):
        # khal sets the locale of its environment, which need not exist here.
        env = dict(self.env, LANG="C.UTF-8", LC_ALL="C.UTF-8")
        result = subprocess.run([self.khal, "-c", self.config, *args], capture_output=True, env=env, check=False)
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        return result.stdout.decode()

    def calendar_events(self):
        """The calendar's events of 2026 as khal lists them: (date, title, categories) each."""
        listing = self.khal_run("list", "--day-format", "", "--format", "{start-date}|{title}|{categories}",
                                "2026-01-01", "365d")
        return [tuple(line.split("|")) for line in listing.splitlines() if line]

    def test_a_changed_export_updates_the_days_it_changes(self):
        self.write_rules(FIRST_SPECIALDAY, datetime.datetime(2026, 6, 1).timestamp())
        first_count = self.export_and_import()
        first = self.calendar_events()
        self.assertEqual(len(first), first_count)
        self.assertIn(("2026-08-13", "夏季休暇", "休日"), first)
        self.assertIn(("2026-08-14", "夏季休暇", "休日"), first)

        self.write_rules(SECOND_SPECIALDAY, datetime.datetime(2026, 7, 1).timestamp())
        with open(os.path.join(self.rules, "Holiday.TXT"), "a", encoding="utf-8") as f:
            f.write(ADDED_HOLIDAY)
        second_count = self.export_and_import()
        second = self.calendar_events()

        # One event per day, as many as the export holds: no day doubled.
        days = [event[0] for event in second]
        self.assertEqual(len(days), len(set(days)), [d for d in days if days.count(d) > 1])
        self.assertEqual(len(second), second_count)
        self.assertEqual(second_count, first_count)
        # The changed days as the newer export says, every other day as before.
        self.assertIn(("2026-08-13", "出勤日", "出勤日"), second)
        self.assertIn(("2026-08-14", "臨時の祝日", "祝日"), second)
        unchanged = lambda events: [e for e in events if e[0] not in ("2026-08-13", "2026-08-14")]
        self.assertEqual(unchanged(second), unchanged(first))


if __name__ == "__main__":
    TOOL = sys.argv.pop(1)
    unittest.main()
