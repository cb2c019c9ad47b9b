"""和暦で表示: the option switched on in the options dialog, the pickers and the
period line read back through the accessibility tree, an era date typed into a
picker, and the option kept in the settings file."""

import os

from quorvane_e2e import QuorvaneTestCase, main, wait_for

OPTIONS_TITLE = "Quorvane - オプション"


class EraDisplay(QuorvaneTestCase):
    def test_option_shows_era_dates_and_a_typed_era_date_sets_the_picker(self):
        self.desktop.write_file("Day.TXT", "今日,Today\r\n年始,2026/1/1\r\n年末,2026/12/31\r\n")
        self.desktop.write_file("Quorvane.INI", "[RGFrom]\r\nIndex=1\r\nItems=今日,年始\r\n"
                                                "[RGTo]\r\nIndex=1\r\nItems=今日,年末\r\n")
        app = self.desktop.start_app()
        app.wait_for_label(lambda t: t == "年始から年末まで 364日", what="the 2026 period")
        pickers = app.find_all(role="spin button")
        self.assertEqual([p.text() for p in pickers], ["2026年1月1日", "2026年12月31日"])

        # The window's menu, "オプション...(&O)", then the new check box and OK.
        app.activate()
        app.find(role="push button", name="メニュー").click()
        app.key("o")
        dialog = app.find(role="dialog", name=OPTIONS_TITLE)
        era = dialog.find(role="check box", name="和暦で表示")
        self.assertFalse(era.checked)
        era.click()
        wait_for(lambda: era.checked, what="和暦で表示 to be ticked")
        dialog.find(role="push button", name="OK").click()
        # OK reloads the named dates and both groups select 今日; the 2026 period again.
        app.wait_for_label(lambda t: t == "今日から今日まで 0日", what="the period of today")
        app.find(role="radio button", name="年始").click()
        app.find(role="radio button", name="年末").click()
        wait_for(lambda: [p.text() for p in pickers] == ["令和8年1月1日", "令和8年12月31日"],
                 what="the pickers in the era form")
        # Named ends keep their names.
        app.wait_for_label(lambda t: t == "年始から年末まで 364日", what="the named period")

        # An era date typed over the first picker: the period line names it in the era form.
        pickers[0].click()
        app.key("ctrl+a")
        app.type("R7/4/1")
        app.key("Return")
        app.wait_for_label(lambda t: t == "令和7年4月1日から年末まで 639日", what="the period from R7/4/1")
        self.assertEqual(pickers[0].text(), "令和7年4月1日")
        # Down on the day steps it back by one.
        app.key("End", "Down")
        app.wait_for_label(lambda t: t == "令和7年3月31日から年末まで 640日", what="the day stepped down")

        folder = os.environ.get("QUORVANE_E2E_ARTIFACTS")
        if folder:
            os.makedirs(folder, exist_ok=True)
            self.desktop.run(["import", "-display", self.desktop.display, "-window", app.window_id,
                              os.path.join(folder, "era-display.png")])

        self.assertEqual(app.close(), 0)
        self.assertEqual(self.desktop.read_settings()["Option"]["ShowEra"], "1")

        # The next start shows the era form at once.
        app = self.desktop.start_app()
        pickers = app.find_all(role="spin button")
        wait_for(lambda: pickers[1].text() == "令和8年12月31日", what="the era form after a restart")
        self.assertEqual(app.close(), 0)


if __name__ == "__main__":
    main()
