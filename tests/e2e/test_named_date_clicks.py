"""Clicking named dates and the counting options, reading the counts back."""

from quorvane_e2e import QuorvaneTestCase, main

DAY_TXT = "今日,Today\r\n年始2026,2026/1/1\r\n年末2026,2026/12/31\r\n"
SETTINGS = ("[RGFrom]\r\nIndex=0\r\nItems=今日,年始2026\r\n"
            "[RGTo]\r\nIndex=0\r\nItems=今日,年末2026\r\n")


class NamedDateClicks(QuorvaneTestCase):
    def test_a_year_of_2026_with_the_standard_rules(self):
        self.desktop.write_file("Day.TXT", DAY_TXT)
        self.desktop.write_file("Quorvane.INI", SETTINGS)
        app = self.desktop.start_app()
        app.find(role="panel", name="この日から").find(name="年始2026").click()
        app.find(role="panel", name="この日まで").find(name="年末2026").click()
        # 2026: 365 days, of which the standard files make 125 rest days (1 January is one).
        app.wait_for_label(lambda t: t == "年始2026から年末2026まで 364日", what="the period message")
        app.wait_for_label(lambda t: t == "平日： 240日", what="the working days")
        app.wait_for_label(lambda t: t == "休日： 124日", what="the rest days")

        app.find(name="開始日を日数に含める").click()
        app.wait_for_label(lambda t: t == "年始2026から年末2026まで 365日", what="the count with the start day")
        app.wait_for_label(lambda t: t == "休日： 125日", what="the rest days with the start day")

        app.find(name="祝日は休まない").click()
        # Without national holidays only weekends and 12/29-1/3 rest: 2026 has 104 weekend days,
        # and 1/1, 1/2, 12/29, 12/30, 12/31 fall on weekdays (1/3 is a Saturday).
        app.wait_for_label(lambda t: t == "休日： 109日", what="the rest days without national holidays")
        self.assertEqual(app.close(), 0)
        settings = self.desktop.read_settings()
        self.assertEqual(settings["RGFrom"]["Index"], "1")
        self.assertEqual(settings["Option"]["CountDayFrom"], "1")
        self.assertEqual(settings["Option"]["IgnoreHoliday"], "1")


if __name__ == "__main__":
    main()
