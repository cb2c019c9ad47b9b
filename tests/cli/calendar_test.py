#!/usr/bin/env python3
"""`quorvane-count calendar` as a user runs it: the page it writes read back
by other programs (pdftotext and pdffonts of poppler-utils, a PNG and an XML
reader), its figures against `count` over each month, its refusals, and the
libraries the tool loads for it and for every other command.

Usage: calendar_test.py QUORVANE_COUNT
Runs with a temporary HOME, so the standard definition files are read, and
without a display.
"""
import os
import re
import struct
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree
import json

TOOL = None


def run(*args, env):
    return subprocess.run([TOOL, *args], capture_output=True, env=env, check=False)


def png_header(path):
    """Width, height and dots per metre (pHYs) of a PNG file."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    width, height = struct.unpack(">II", data[16:24])
    at = data.find(b"pHYs")
    dpm = struct.unpack(">I", data[at + 4:at + 8])[0] if at >= 0 else 0
    return width, height, dpm


class CalendarCommandTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.home = tempfile.TemporaryDirectory()
        cls.out = tempfile.TemporaryDirectory()
        env = dict(os.environ, HOME=cls.home.name, QT_QPA_PLATFORM="xcb")
        # No display of any kind: the command must not need one.
        for name in ("XDG_DATA_HOME", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"):
            env.pop(name, None)
        cls.env = env

    @classmethod
    def tearDownClass(cls):
        cls.home.cleanup()
        cls.out.cleanup()

    def path(self, name):
        return os.path.join(self.out.name, name)

    def write(self, name, *options):
        path = self.path(name)
        result = run("calendar", *options, "--output", path, env=self.env)
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        self.assertEqual(result.stdout, b"")
        self.assertEqual(result.stderr, b"", "nothing on standard error, not even Qt's warnings")
        return path

    def pdf_text(self, path):
        return subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True, check=True).stdout.decode()

    def month_counts(self, year, month):
        last = [31, 29 if year % 4 == 0 and (year % 100 != 0 or year % 400 == 0) else 28, 31, 30, 31, 30, 31, 31,
                30, 31, 30, 31][month - 1]
        result = run("count", f"{year}/{month}/1", f"{year}/{month}/{last}", "--count-start-day", "--json",
                     env=self.env)
        answer = json.loads(result.stdout)
        return answer["working_days"], answer["rest_days"]

    def test_pdf_holds_the_page_as_searchable_text_with_embedded_fonts(self):
        path = self.write("2027.pdf", "2027", "--title", "株式会社サンプル 大阪工場", "--hours", "7:45")
        text = self.pdf_text(path)
        self.assertIn("2027年 年間カレンダー（令和9年）", text)
        self.assertIn("株式会社サンプル 大阪工場", text)
        # 月 and 日 share their glyphs with Kangxi radicals: the text must say 月, not ⽉.
        self.assertNotRegex(text, "[\u2e80-\u2fdf]")
        working_total = rest_total = 0
        for month in range(1, 13):
            self.assertRegex(text, rf"(?m)(^|\s){month}月")
            working, rest = self.month_counts(2027, month)
            working_total += working
            rest_total += rest
        footers = re.findall(r"平日 (\d+)日・休日 (\d+)日", text)
        self.assertEqual(len(footers), 12, text)
        self.assertEqual(sorted((int(w), int(r)) for w, r in footers),
                         sorted(self.month_counts(2027, m) for m in range(1, 13)))
        self.assertIn(f"年間休日 {rest_total}日", text)
        self.assertIn(f"所定労働日数 {working_total}日", text)
        self.assertRegex(text, r"連続勤務 最長\d+日（2027/\d+/\d+～2027/\d+/\d+）")
        minutes = 465 * working_total
        self.assertIn(f"年間所定労働時間 {minutes // 60}:{minutes % 60:02d}", text)
        average = minutes // 12  # rounded down, as the figures are
        self.assertIn(f"1か月平均所定労働時間 {average // 60}:{average % 60:02d}", text)
        for legend in ("祝日", "振替休日・国民の休日", "会社の休日", "週休日", "出勤日", "平日"):
            self.assertIn(legend, text)

        fonts = subprocess.run(["pdffonts", path], capture_output=True, check=True).stdout.decode().splitlines()[2:]
        self.assertTrue(fonts)
        for line in fonts:
            self.assertIn("NotoSansCJK", line)
            self.assertEqual(line.split()[-5], "yes", "embedded: " + line)
        info = subprocess.run(["pdfinfo", path], capture_output=True, check=True).stdout.decode()
        self.assertRegex(info, r"Pages:\s+1\n")
        # A4 landscape: 841.89 x 595.28 pt.
        self.assertRegex(info, r"Page size:\s+842 x 595 pts \(A4\)")

    def test_fiscal_year_begins_in_the_start_month(self):
        text = self.pdf_text(self.write("2027年度.pdf", "令和9年", "--fiscal"))
        self.assertIn("2027年度 年間カレンダー（令和9年度）", text)
        self.assertLess(text.index("4月"), text.index("5月"))
        self.assertIn("2028年1月", text)
        self.assertIn("2028年3月", text)
        self.assertNotIn("2028年4月", text)
        text = self.pdf_text(self.write("2027年度-1.pdf", "2027", "--fiscal", "--start-month", "1"))
        self.assertIn("2027年度", text)
        self.assertNotIn("2028年", text)
        text = self.pdf_text(self.write("2027年度-10.pdf", "2027", "--fiscal", "--start-month=10"))
        self.assertIn("2028年9月", text)

    def test_paper_and_orientation(self):
        cases = [
            # options, PDF page size in points
            ((), r"842 x 595 pts \(A4\)"),
            (("--portrait",), r"595 x 842 pts \(A4\)"),
            (("--paper", "a3"), r"1191 x 842 pts \(A3\)"),
            (("--paper", "A3", "--portrait"), r"842 x 1191 pts \(A3\)"),
        ]
        for options, size in cases:
            with self.subTest(options=options):
                path = self.write("paper.pdf", "2027", *options)
                info = subprocess.run(["pdfinfo", path], capture_output=True, check=True).stdout.decode()
                self.assertRegex(info, r"Page size:\s+" + size)

    def test_png_is_at_least_150_dpi(self):
        width, height, dpm = png_header(self.write("2027.png", "2027"))
        self.assertGreaterEqual(width, round(297 / 25.4 * 150))
        self.assertGreaterEqual(height, round(210 / 25.4 * 150))
        self.assertAlmostEqual(width / height, 297 / 210, places=2)
        self.assertGreaterEqual(dpm, 150 / 0.0254 - 1)
        width, height, _ = png_header(self.write("2027-a3.PNG", "2027", "--paper", "a3", "--portrait"))
        self.assertAlmostEqual(width / height, 297 / 420, places=2)
        self.assertGreaterEqual(width, round(297 / 25.4 * 150))

    def test_svg_keeps_the_text_as_text(self):
        path = self.write("2027.svg", "2027", "--title", "A&B <工場>")
        root = ElementTree.parse(path).getroot()
        self.assertEqual(root.tag, "{http://www.w3.org/2000/svg}svg")
        self.assertEqual((root.get("width"), root.get("height")), ("297mm", "210mm"))
        texts = ["".join(t.itertext()) for t in root.iter("{http://www.w3.org/2000/svg}text")]
        self.assertIn("2027年 年間カレンダー（令和9年）", texts)
        self.assertIn("A&B <工場>", texts)
        self.assertEqual(sum(1 for t in texts if re.fullmatch(r"平日 \d+日・休日 \d+日", t)), 12)
        # Every path's data is SVG path data: a moveto, then commands as
        # letters, each with whole groups of its numbers.
        arity = {"M": 2, "L": 2, "T": 2, "H": 1, "V": 1, "S": 4, "Q": 4, "C": 6, "A": 7, "Z": 0}
        token = re.compile(r"\s*,?\s*([MLHVCSQTAZ])|\s*,?\s*([+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?)", re.I)
        paths = [p.get("d") for p in root.iter("{http://www.w3.org/2000/svg}path")]
        self.assertGreater(len(paths), 12)
        for d in paths:
            with self.subTest(d=d[:60]):
                commands = []
                at = 0
                while at < len(d.rstrip()):
                    m = token.match(d, at)
                    self.assertIsNotNone(m, f"not path data at {at}")
                    if m.group(1):
                        commands.append([m.group(1).upper(), 0])
                    else:
                        self.assertTrue(commands, "a number before the first command")
                        commands[-1][1] += 1
                    at = m.end()
                self.assertEqual(commands[0][0], "M")
                for letter, numbers in commands:
                    n = arity[letter]
                    self.assertTrue(numbers == 0 if n == 0 else numbers > 0 and numbers % n == 0, (letter, numbers))

    def test_refusals_write_nothing(self):
        missing = os.path.join(self.out.name, "no-such-folder", "2027.pdf")
        readonly = os.path.join(self.out.name, "readonly")
        os.mkdir(readonly)
        kept = os.path.join(readonly, "kept.pdf")
        with open(kept, "wb") as f:
            f.write(b"old")
        os.chmod(readonly, 0o555)
        self.addCleanup(os.chmod, readonly, 0o755)
        cases = [
            # arguments, a part of the message
            (("2027", "--output", self.path("2027.jpg")), "拡張子は .pdf、.png、.svg"),
            (("2027", "--output", self.path("pdf")), "拡張子は .pdf、.png、.svg"),
            (("2027",), "--output FILE"),
            (("2027", "--output"), "--output にはファイルを指定"),
            (("2027", "--output", missing), missing),
            (("2027", "--paper", "b5", "--output", self.path("x.pdf")), "--paper には a4 か a3"),
            (("2027", "--fiscal", "--start-month", "13", "--output", self.path("x.pdf")), "1 から 12"),
            (("2027", "--fiscal", "--start-month", "四", "--output", self.path("x.pdf")), "1 から 12"),
            (("2027", "--start-month", "4", "--output", self.path("x.pdf")), "--fiscal と一緒に"),
            (("2027", "--hours", "25:00", "--output", self.path("x.pdf")), "--hours"),
            (("2027", "--hours", "8:60", "--output", self.path("x.pdf")), "--hours"),
            (("2027", "--hours", "8", "--output", self.path("x.pdf")), "--hours"),
            (("2027", "--title", "一行目\n二行目", "--output", self.path("x.pdf")), "--title"),
            (("3000", "--output", self.path("x.pdf")), "2999"),
            (("2999", "--fiscal", "--output", self.path("x.pdf")), "2999"),
            (("2027", "--json", "--output", self.path("x.pdf")), "--json"),
            (("2027", "2028", "--output", self.path("x.pdf")), "引数の数"),
        ]
        for arguments, message in cases:
            with self.subTest(arguments=arguments):
                result = run("calendar", *arguments, env=self.env)
                self.assertEqual(result.returncode, 2)
                self.assertIn(message, result.stderr.decode())
                self.assertEqual(result.stdout, b"")
        self.assertFalse(os.path.exists(self.path("x.pdf")))
        self.assertFalse(os.path.exists(self.path("2027.jpg")))
        if os.geteuid() != 0:  # root writes into a read-only folder
            result = run("calendar", "2027", "--output", kept, env=self.env)
            self.assertEqual(result.returncode, 2)
            self.assertIn(kept, result.stderr.decode())
            with open(kept, "rb") as f:
                self.assertEqual(f.read(), b"old")

    def test_only_the_calendar_command_loads_qt_gui(self):
        def loaded(*args):
            env = dict(self.env, LD_DEBUG="libs")
            result = subprocess.run([TOOL, *args], capture_output=True, env=env, check=False)
            return set(re.findall(r"calling init: (\S+)", result.stderr.decode()))

        for args in (("--version",), ("count", "2027/1/1", "2027/12/31"), ("list", "2027"), ("check",),
                     ("calendar", "--help")):
            with self.subTest(args=args):
                libraries = loaded(*args)
                self.assertTrue(any("libQt6Core" in lib for lib in libraries), libraries)
                # ("calendar --help" loads the module: a command line with that word does.)
                if args[0] != "calendar":
                    self.assertFalse([lib for lib in libraries if re.search(r"libQt6(Gui|Widgets)|quorvane-page", lib)])
        libraries = loaded("calendar", "2027", "--output", self.path("libs.pdf"))
        self.assertTrue(any("libQt6Gui" in lib for lib in libraries), libraries)
        self.assertTrue(any("quorvane-page" in lib for lib in libraries), libraries)
        linked = subprocess.run(["ldd", TOOL], capture_output=True, check=True).stdout.decode()
        self.assertIn("libQt6Core", linked)
        self.assertNotIn("libQt6Gui", linked)


if __name__ == "__main__":
    TOOL = sys.argv.pop(1)
    unittest.main(verbosity=1)
