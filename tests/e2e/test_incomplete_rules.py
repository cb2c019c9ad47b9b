"""A rule file that cannot be read: the window says its counts are incomplete until a reload succeeds."""

import os

from quorvane_e2e import QuorvaneTestCase, main, wait_for


class IncompleteRules(QuorvaneTestCase):
    def test_counts_stay_unknown_until_a_reload_succeeds(self):
        holiday = os.path.join(self.desktop.home, "gone", "Holiday.TXT")
        self.desktop.write_file("Day.TXT", "今日,Today\r\n年始2026,2026/1/1\r\n年末2026,2026/12/31\r\n")
        self.desktop.write_file("Quorvane.INI", f"[RGFrom]\r\nIndex=1\r\nItems=今日,年始2026\r\n"
                                                f"[RGTo]\r\nIndex=1\r\nItems=今日,年末2026\r\n"
                                                f"[File]\r\nHoliday={holiday}\r\n")
        # The error box comes at the start, over the complete window.
        app = self.desktop.start_app(wait=False)
        box = app.find(role="alert")
        self.assertIn(holiday, " ".join(e.name for e in box.find_all(role="label")))
        box.find(role="push button").click()
        app.wait_until_shown()

        # The day count does not depend on the rules; the two counts do.
        app.wait_for_label(lambda t: t == "年始2026から年末2026まで 364日", what="the period message")
        app.wait_for_label(lambda t: t == "休日： ？", what="the unknown rest days")
        app.wait_for_label(lambda t: t == "平日： ？", what="the unknown working days")

        # A reload that fails again keeps them unknown.
        app.find(name="祝日は休まない").click()
        box = app.find(role="alert")
        box.find(role="push button").click()
        wait_for(lambda: not app.find_all(role="alert"), what="the message box to close")
        app.wait_for_label(lambda t: t == "休日： ？", what="the unknown rest days")

        # Once the file is there, the next reload gives the counts back: with New Year's Day as the only
        # national holiday, 2026 after 1/1 has 104 weekend days and 12/29-12/31 and 1/2 as rest days.
        os.makedirs(os.path.dirname(holiday))
        with open(holiday, "w", encoding="utf-8") as f:
            f.write("1/1\r\n")
        app.find(name="祝日は休まない").click()
        app.wait_for_label(lambda t: t == "休日： 108日", what="the rest days after the reload")
        app.wait_for_label(lambda t: t == "平日： 256日", what="the working days after the reload")
        self.assertEqual(app.close(), 0)


if __name__ == "__main__":
    main()
