"""A double click on the window's background shows the year's listing in the desktop's text viewer."""

import os
import stat

from quorvane_e2e import QuorvaneTestCase, main, wait_for

# The from-date starts on a day of 2027 through a named date selected in the settings.
DAY_TXT = "今日,Today\r\n基準日,2027/3/1\r\n"
SETTINGS = "[RGFrom]\r\nIndex=1\r\nItems=今日,基準日\r\n"
LEGEND = ["○：休日　○がない日は休みではありません。",
          "祝：祝日　休：休日指定、又は祝日　日～土：休む曜日指定　出：出勤日指定"]


class YearListing(QuorvaneTestCase):
    def register_viewer(self):
        """A viewer that records each file it is given (path, then bytes), made the default for plain text
        in the program's own XDG folders, as a user's mimeapps.list would."""
        home = self.desktop.home
        self.record = os.path.join(home, "viewed")
        viewer = os.path.join(home, "viewer.sh")
        with open(viewer, "w") as f:
            # The copy first: the test reads it once the path is recorded.
            f.write('#!/bin/sh\ncp "$1" "$0.copy"\nprintf "%s\\n" "$1" >> "$0.paths"\n'
                    .replace("$0", self.record))
        os.chmod(viewer, stat.S_IRWXU)
        self.desktop.set_default_application("text/plain", f"{viewer} %f", "Viewer")

    def viewed_paths(self):
        try:
            with open(self.record + ".paths", encoding="utf-8") as f:
                return f.read().splitlines()
        except FileNotFoundError:
            return None

    def test_double_click_on_the_background_opens_the_listing(self):
        self.register_viewer()
        self.desktop.write_file("Day.TXT", DAY_TXT)
        self.desktop.write_file("Quorvane.INI", SETTINGS)
        app = self.desktop.start_app()
        message = app.wait_for_label(lambda t: t.startswith("基準日から"), what="the period message")

        # On a control (the end's date picker) it does nothing: the next double click on the
        # background must be the only file the viewer ever got. (The period message is
        # background, as for the right-click menu.)
        app.find_all(role="spin button")[1].double_click()
        app.click_background(repeat=2)

        listing = os.path.join(self.desktop.home, "runtime", "quorvane", "Quorvane2027.txt")
        self.assertEqual(wait_for(self.viewed_paths, what="the viewer to get the listing"), [listing])
        self.assertEqual(stat.S_IMODE(os.stat(os.path.dirname(listing)).st_mode), 0o700)
        with open(self.record + ".copy", "rb") as f:
            data = f.read()
        self.assertFalse(data.startswith(b"\xef\xbb\xbf"))
        self.assertTrue(data.endswith(b"\r\n"))
        self.assertEqual(data.count(b"\n"), data.count(b"\r\n"))
        lines = data.decode("utf-8").split("\r\n")[:-1]
        self.assertEqual(len(lines), 3 + 365)
        self.assertEqual(lines[:3], LEGEND + [""])
        self.assertTrue(lines[3].startswith("1/1\t"))
        self.assertIn("2/11\t○祝休　　", lines)  # National Foundation Day, a Thursday
        self.assertIn("3/21\t○祝休日　", lines)  # vernal equinox day on a Sunday
        self.assertEqual(lines[-1], "12/31\t○　休　　")
        self.assertEqual(app.close(), 0)


if __name__ == "__main__":
    main()
