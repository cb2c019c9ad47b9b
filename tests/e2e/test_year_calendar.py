"""The year window from the main window's menu: a day clicked becomes a rest day
in Specialday.TXT, the main window counts it at once, and the day's accessible
name says so; a range dragged in the 年度 is one more."""

import os

from quorvane_e2e import QuorvaneTestCase, _unquote_xprop, main, wait_for

TITLE = "Quorvane - 年間カレンダー"
# The period of August 2027, from its first to its last day.
DAY_TXT = "今日,Today\r\n八月初,2027/8/1\r\n八月末,2027/8/31\r\n"
SETTINGS = ("[RGFrom]\r\nIndex=1\r\nItems=今日,八月初\r\n"
            "[RGTo]\r\nIndex=1\r\nItems=今日,八月末\r\n"
            "[Option]\r\nCountDayFrom=1\r\n")


class YearCalendar(QuorvaneTestCase):
    def year_window(self, app):
        """The X window of the year window, once openbox framed it."""
        def framed():
            ids = self.desktop.run(["xdotool", "search", "--onlyvisible", "--pid", str(app.process.pid)],
                                   check=False).split()
            for wid in ids:
                name = self.desktop.run(["xprop", "-id", wid, "-notype", "_NET_WM_NAME"], check=False)
                if "=" in name and _unquote_xprop(name.split("=", 1)[1]) == TITLE and "=" in self.desktop.run(
                        ["xprop", "-id", wid, "_NET_FRAME_EXTENTS"], check=False):
                    return wid
            return None
        return wait_for(framed, what=f"{TITLE} framed by openbox")

    def shot(self, wid, name):
        """A picture of the window for the record, where the run keeps its artifacts."""
        folder = os.environ.get("QUORVANE_E2E_ARTIFACTS")
        if folder:
            os.makedirs(folder, exist_ok=True)
            self.desktop.run(["import", "-display", self.desktop.display, "-window", wid,
                              os.path.join(folder, name)])

    def rest_days(self, app):
        label = app.wait_for_label(lambda t: t.startswith("休日： "), what="the rest days")
        return int(label[len("休日： "):].split("日")[0])

    def day(self, days, name_start):
        def found():
            for cell in days.children():
                if cell.name.startswith(name_start):
                    return cell
            return None
        return wait_for(found, what=f"the day {name_start}")

    def answer_name(self, app, name):
        dialog = app.find(role="dialog", name="Quorvane - 休日の名前")
        box = dialog.find(role="combo box", name="休日の名前")
        wait_for(lambda: box.focused or any(c.focused for c in box.children()), what="the name box focused")
        if name:
            app.type(name)
        app.key("Return")
        wait_for(lambda: not app.find_all(role="dialog", name="Quorvane - 休日の名前"), what="the name dialog to close")

    def test_a_clicked_day_is_counted_by_the_main_window_and_named_for_screen_readers(self):
        self.desktop.write_file("Day.TXT", DAY_TXT)
        self.desktop.write_file("Quorvane.INI", SETTINGS)
        app = self.desktop.start_app()
        app.wait_for_label(lambda t: t == "八月初から八月末まで 31日", what="the period of August 2027")
        rest_before = self.rest_days(app)

        menu = app.open_window_menu()
        items = [caption for caption, _ in menu.menu_items()]
        self.assertEqual(items.index("年間カレンダー...(Y)"), items.index("祝日一覧と照合...(V)") + 1)
        menu.menu_item("年間カレンダー...(Y)").click()
        window = app.find(name=TITLE)
        wid = self.year_window(app)
        days = window.find(role="table", name="年間カレンダーの日")
        self.assertEqual(len(days.children()), 365)  # the year of the from-date picker: 2027
        self.day(days, "2027年5月3日（月） 祝日 憲法記念日")
        self.shot(wid, "year-calendar-2027.png")

        # A working day clicked, a name given: the line is in Specialday.TXT, the main window counts it.
        self.day(days, "2027年8月13日（金） 平日").click()
        self.answer_name(app, "")
        wait_for(lambda: self.rest_days(app) == rest_before + 1, what="one rest day more in the main window")
        self.day(days, "2027年8月13日（金） 休日")
        with open(os.path.join(self.desktop.data_folder, "Specialday.TXT"), "rb") as f:
            self.assertIn(b"2027/8/13", f.read())

        # Ctrl+Z in the year window takes it back.
        app.key("ctrl+z")
        wait_for(lambda: self.rest_days(app) == rest_before, what="the rest days as before")
        self.day(days, "2027年8月13日（金） 平日")

        # The 年度 from April, and a range dragged over the week of お盆.
        window.find(role="check box", name="年度(F)").click()
        wait_for(lambda: days.children() and days.children()[0].name.startswith("2027年4月1日"),
                 what="the 年度 from April")
        first = self.day(days, "2027年8月16日（月）").center()
        last = self.day(days, "2027年8月20日（金）").center()
        self.desktop.run(["xdotool", "mousemove", "--sync", str(first[0]), str(first[1]), "mousedown", "1"])
        self.desktop.run(["xdotool", "mousemove", "--sync", str((first[0] + last[0]) // 2), str(first[1])])
        self.desktop.run(["xdotool", "mousemove", "--sync", str(last[0]), str(last[1]), "mouseup", "1"])
        self.answer_name(app, "")
        wait_for(lambda: self.rest_days(app) == rest_before + 5, what="five rest days more")
        self.day(days, "2027年8月18日（水） 休日")
        self.shot(wid, "year-calendar-2027-fiscal-drag.png")
        with open(os.path.join(self.desktop.data_folder, "Specialday.TXT"), "rb") as f:
            self.assertIn(b"2027/8/16-2027/8/20", f.read())

        self.assertEqual(app.close(), 0)


if __name__ == "__main__":
    main()
