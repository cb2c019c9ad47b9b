#!/usr/bin/env python3
"""Parses the iCalendar output of `quorvane-count ics` with a real iCalendar
parser (python3-icalendar) and checks every event against the engine's own
rest days, which `quorvane-count list YEAR` prints day by day.

Usage: ics_calendar_test.py QUORVANE_COUNT
Runs with a temporary HOME, so the standard definition files are read.
"""
import datetime
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import icalendar

TOOL = None
RESOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources")
UTC = datetime.timezone.utc
# Years with substitute days, in-between days, era changes, one-off holidays
# and the moved Olympic holidays.
YEARS = (1959, 1973, 1987, 1988, 1989, 2006, 2015, 2019, 2020, 2021, 2023, 2026)


def run(*args, env=None):
    return subprocess.run([TOOL, *args], capture_output=True, env=env, check=False)


class IcsCalendarTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.home = tempfile.TemporaryDirectory()
        cls.env = dict(os.environ, HOME=cls.home.name)
        cls.env.pop("XDG_DATA_HOME", None)

    @classmethod
    def tearDownClass(cls):
        cls.home.cleanup()

    def ics(self, *args):
        result = run("ics", *args, env=self.env)
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        self.assertEqual(result.stderr, b"")
        return result.stdout

    def listing(self, year):
        """Per day of the year: (rest, national, by rule, weekly, working) from the engine."""
        result = run("list", str(year), env=self.env)
        self.assertEqual(result.returncode, 0)
        days = {}
        for line in result.stdout.decode().splitlines()[3:]:
            date_text, marks = line.split("\t")
            month, day = (int(x) for x in date_text.replace("-", "/").split("/"))
            flags = tuple(c != "\u3000" for c in marks)
            days[datetime.date(year, month, day)] = flags
        return days

    def events(self, raw):
        calendar = icalendar.Calendar.from_ical(raw)
        self.assertEqual(str(calendar["VERSION"]), "2.0")
        self.assertIn("PRODID", calendar)
        events = {}
        for event in calendar.walk("VEVENT"):
            start = event.decoded("DTSTART")
            end = event.decoded("DTEND")
            # All-day events: dates, not date-times, one day long.
            self.assertIs(type(start), datetime.date)
            self.assertEqual(end - start, datetime.timedelta(days=1))
            self.assertIn("DTSTAMP", event)
            self.assertNotIn(start, events, "one event per day")
            self.assertIn("LAST-MODIFIED", event)
            self.assertIn("SEQUENCE", event)
            events[start] = {
                "uid": str(event["UID"]),
                "summary": str(event["SUMMARY"]),
                "category": event["CATEGORIES"].to_ical().decode(),
            }
        return events

    def test_lines_are_crlf_and_folded_at_75_octets(self):
        raw = self.ics("2019", "2020", "--include-weekly", "--working-days")
        self.assertTrue(raw.endswith(b"END:VCALENDAR\r\n"))
        lines = raw.split(b"\r\n")[:-1]
        self.assertNotIn(b"\n", b"".join(lines))
        for line in lines:
            self.assertLessEqual(len(line), 75)
            line.decode("utf-8")  # no character split between two lines
        self.assertTrue(raw.startswith(b"BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:"))

    def test_every_event_is_a_rest_day_of_the_engine(self):
        for year in YEARS:
            with self.subTest(year=year):
                days = self.listing(year)
                plain = self.events(self.ics(str(year)))
                weekly = self.events(self.ics(str(year), "--include-weekly"))
                # Without --include-weekly: the rest days made by a rule.
                self.assertEqual(sorted(plain), sorted(d for d, f in days.items() if f[0] and f[2]))
                # With it: every rest day.
                self.assertEqual(sorted(weekly), sorted(d for d, f in days.items() if f[0]))
                for day, event in weekly.items():
                    national = days[day][1]
                    self.assertEqual(event["category"] == "祝日", national, day)
                    if not days[day][2]:
                        self.assertEqual((event["summary"], event["category"]), ("休日", "週休日"), day)

    def test_span_of_years_is_the_union_of_its_years(self):
        both = self.events(self.ics("2020", "2021"))
        self.assertEqual(both, {**self.events(self.ics("2020")), **self.events(self.ics("2021"))})

    def test_names_follow_the_rules(self):
        events = self.events(self.ics("1987", "2026"))
        expected = {
            datetime.date(1987, 5, 4): ("振替休日", "振替休日"),  # after 憲法記念日 on a Sunday
            datetime.date(1988, 5, 4): ("国民の休日", "国民の休日"),
            datetime.date(1988, 4, 29): ("天皇誕生日", "祝日"),
            datetime.date(1989, 2, 24): ("大喪の礼", "祝日"),  # as the Cabinet Office list names it
            datetime.date(1989, 4, 29): ("みどりの日", "祝日"),
            datetime.date(2015, 9, 22): ("国民の休日", "国民の休日"),
            datetime.date(2019, 4, 29): ("昭和の日", "祝日"),
            datetime.date(2019, 4, 30): ("国民の休日", "休日"),  # a one-day range of Holiday.TXT
            datetime.date(2019, 5, 1): ("天皇の即位の日", "祝日"),
            datetime.date(2019, 5, 6): ("振替休日", "振替休日"),
            datetime.date(2019, 10, 22): ("即位礼正殿の儀", "祝日"),
            datetime.date(2020, 7, 24): ("スポーツの日", "祝日"),
            datetime.date(2021, 8, 9): ("振替休日", "振替休日"),
            # 1/2 is both a substitute day and a year-end day: the national rule names it.
            datetime.date(2023, 1, 2): ("振替休日", "振替休日"),
            datetime.date(2026, 1, 1): ("元日", "祝日"),
            datetime.date(2026, 1, 2): ("年末年始", "休日"),
            datetime.date(2026, 9, 22): ("国民の休日", "国民の休日"),
            datetime.date(2026, 9, 23): ("秋分の日", "祝日"),
            datetime.date(2026, 12, 31): ("年末年始", "休日"),
        }
        for day, (summary, category) in expected.items():
            with self.subTest(day=day):
                self.assertEqual((events[day]["summary"], events[day]["category"]), (summary, category))
        self.assertEqual(events[datetime.date(2026, 1, 1)]["uid"], "20260101@quorvane")

    def test_uids_are_stable(self):
        first = {d: e["uid"] for d, e in self.events(self.ics("2026")).items()}
        second = {d: e["uid"] for d, e in self.events(self.ics("2026")).items()}
        self.assertEqual(first, second)
        self.assertEqual(len(set(first.values())), len(first))

    def test_a_day_keeps_its_uid_and_its_revision_grows_when_its_kind_changes(self):
        # We used to build the UID from the date and the kind, so that a
        # calendar importing the second export showed 8/13 twice.
        def revision(raw, day):
            event = next(e for e in icalendar.Calendar.from_ical(raw).walk("VEVENT")
                         if e.decoded("DTSTART") == day)
            return (str(event["UID"]), str(event["SUMMARY"]), int(event["SEQUENCE"]),
                    event.decoded("LAST-MODIFIED"), event.decoded("DTSTAMP"))

        epoch = datetime.datetime(2026, 1, 1, tzinfo=UTC)
        first_edit = datetime.datetime(2026, 6, 1, 12, 0, 0, tzinfo=UTC)
        second_edit = datetime.datetime(2026, 7, 1, 8, 30, 15, tzinfo=UTC)
        day = datetime.date(2026, 8, 13)
        with tempfile.TemporaryDirectory() as folder:
            for name in ("Holiday.TXT", "Syunbun.TXT", "Syuubun.TXT"):
                shutil.copy(os.path.join(RESOURCES, name), folder)
                stamp = datetime.datetime(2026, 3, 1, tzinfo=UTC).timestamp()
                os.utime(os.path.join(folder, name), (stamp, stamp))
            special = os.path.join(folder, "Specialday.TXT")

            def export(text, edited):
                with open(special, "w", encoding="utf-8") as f:
                    f.write(text)
                os.utime(special, (edited.timestamp(), edited.timestamp()))
                return self.ics("2026", "--data", folder, "--working-days")

            before = revision(export("[Holiday of Week]\nSun\n[Special Holiday]\n2026/8/13 # 夏季休暇\n", first_edit), day)
            after = revision(export("[Holiday of Week]\nSun\n[Working Holiday]\n2026/8/13 # 棚卸し\n", second_edit), day)
            # A rule file dated after the export (a clock set wrong) counts as changed at the export.
            future = revision(export("[Holiday of Week]\nSun\n[Special Holiday]\n2026/8/13 # 夏季休暇\n",
                                     datetime.datetime(2090, 1, 1, tzinfo=UTC)), day)
        self.assertEqual((before[0], before[1]), ("20260813@quorvane", "夏季休暇"))
        self.assertEqual((after[0], after[1]), ("20260813@quorvane", "出勤日"))
        self.assertEqual(before[2:4], (int((first_edit - epoch).total_seconds()), first_edit))
        self.assertEqual(after[2:4], (int((second_edit - epoch).total_seconds()), second_edit))
        self.assertGreater(after[2], before[2])
        self.assertEqual(future[3], future[4])
        self.assertEqual(future[2], int((future[4] - epoch).total_seconds()))

    def test_working_days_and_user_names(self):
        with tempfile.TemporaryDirectory() as folder:
            special = os.path.join(folder, "Specialday.TXT")
            with open(special, "w", encoding="utf-8") as f:
                f.write("[Holiday of Week]\nSun\n[Special Holiday]\n"
                        "8/13-8/16 # 夏季休暇, 全社\n2026/11/3 # 創立記念日\n"
                        "[Working Holiday]\n2026/8/16 # 棚卸し\n")
            raw = run("ics", "2026", "--specialday", special, "--working-days", env=self.env)
            self.assertEqual(raw.returncode, 0, raw.stderr.decode())
            events = self.events(raw.stdout)
        self.assertEqual(events[datetime.date(2026, 8, 13)]["summary"], "夏季休暇, 全社")
        self.assertEqual(events[datetime.date(2026, 8, 16)],
                         {"uid": "20260816@quorvane", "summary": "出勤日", "category": "出勤日"})
        # The national name wins over the workplace's name of the same day.
        self.assertEqual(events[datetime.date(2026, 11, 3)]["summary"], "文化の日")

    def test_wrong_years_exit_with_two(self):
        for args in (["3000"], ["2020", "2019"], ["x"], [], ["2020", "2021", "2022"]):
            with self.subTest(args=args):
                result = run("ics", *args, env=self.env)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stdout, b"")
                self.assertEqual(result.stderr.count(b"\n"), 1)


if __name__ == "__main__":
    TOOL = sys.argv.pop(1)
    unittest.main()
