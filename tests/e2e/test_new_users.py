"""What two new users met in the window: era dates in the period line never cut, a refused typed
date explained beside its picker, the calendar opened from the keyboard, a fourth named-date button
in view, and Japanese dates under an English locale. Screenshots go to $QUORVANE_E2E_ARTIFACTS."""

import os
import re

from quorvane_e2e import QuorvaneTestCase, main, wait_for

ERA_ON = "[Option]\r\nShowEra=1\r\n"
JAPANESE_DATE = re.compile(r"^\d{4}年\d{1,2}月\d{1,2}日$")


class NewUsers(QuorvaneTestCase):
    def keep_screenshot(self, app, name):
        folder = os.environ.get("QUORVANE_E2E_ARTIFACTS")
        if folder:
            os.makedirs(folder, exist_ok=True)
            self.desktop.run(["import", "-display", self.desktop.display, "-window", app.window_id,
                              os.path.join(folder, name)])

    def type_into(self, app, picker, text):
        picker.click()
        wait_for(lambda: picker.focused, what="the picker to take the focus")
        app.key("ctrl+a")
        app.type(text)

    def pickers(self, app):
        pickers = app.find_all(role="spin button")
        self.assertEqual([p.name for p in pickers], ["この日から", "この日まで"])
        return pickers

    def popup_windows(self, app):
        """The program's mapped windows: a drop-down calendar is one more."""
        out = self.desktop.run(["xdotool", "search", "--onlyvisible", "--pid", str(app.process.pid)], check=False)
        return set(out.split())

    def test_era_dates_in_the_period_line_are_never_cut(self):
        self.desktop.write_file("Quorvane.INI", ERA_ON)
        app = self.desktop.start_app()
        start, end = self.pickers(app)
        self.type_into(app, start, "2026/1/15")
        app.key("Tab")
        self.type_into(app, end, "2027/3/31")
        app.key("Return")
        wait_for(lambda: end.text() == "令和9年3月31日", what="the era text in the picker")
        # We used to read 「令和8年1…から令和9年3…まで 440日」.
        line = app.wait_for_label(lambda t: t.endswith("まで 440日"), what="the period line")
        self.assertNotIn("…", line)
        self.assertIn(line.replace("\n", ""), ["令和8年1月15日から令和9年3月31日まで 440日",
                                              "R8/1/15からR9/3/31まで 440日"])
        self.keep_screenshot(app, "era-period-line.png")
        self.assertEqual(app.close(), 0)

    def test_a_refused_typed_date_is_explained_and_escape_restores_the_date(self):
        app = self.desktop.start_app()
        start, _ = self.pickers(app)
        shown = start.text()
        for typed, reason in [("2026/2/30", '"2026/2/30" は日付ではありません。'),
                              ("abc", '"abc" は日付ではありません。')]:
            self.type_into(app, start, typed)
            app.key("Return")
            # We used to put the old date back without a word.
            note = app.find(role="label", name=reason)
            self.assertEqual(start.text(), typed)
            nx, ny, _, _ = note.extents()
            px, py, _, ph = start.extents()
            self.assertGreaterEqual(ny, py + ph)
            self.assertEqual(nx, px)
            self.keep_screenshot(app, "refused-date.png")
        app.key("Escape")
        wait_for(lambda: start.text() == shown, what="Escape to give the date back")
        wait_for(lambda: not app.find_all(role="label", name='"abc" は日付ではありません。'),
                 what="the note to go")
        self.assertEqual(app.close(), 0)

    def test_f4_and_alt_down_open_the_calendar_and_escape_closes_it(self):
        app = self.desktop.start_app()
        start, _ = self.pickers(app)
        start.click()
        wait_for(lambda: start.focused, what="the picker to take the focus")
        shown = start.text()
        before = self.popup_windows(app)
        for keys in (["F4"], ["alt+Down"]):
            app.key(*keys)
            wait_for(lambda: len(self.popup_windows(app) - before) == 1, what=f"{keys[0]} to drop the calendar down")
            app.key("Escape")
            wait_for(lambda: not (self.popup_windows(app) - before), what="Escape to close the calendar")
            self.assertEqual(start.text(), shown)  # Alt+Down used to step the day back
        self.assertEqual(app.close(), 0)

    def test_a_fourth_button_shows_without_scrolling(self):
        app = self.desktop.start_app()
        group = app.find(role="panel", name="この日から")
        _, _, _, height_before = app.outer_geometry()
        group.find(role="radio button", name="今年の元旦").right_click()
        app.find(role="menu item", name="ボタン表示の追加").click()
        app.find(role="menu item", name="年度末").click()
        wait_for(app.no_menu_open, what="the menus to close")
        names = ["今日", "誕生日", "今年の元旦", "年度末"]
        wait_for(lambda: [b.name for b in group.find_all(role="radio button", showing=False)] == names,
                 what="the fourth button")
        # We used to show two and a half buttons and a tiny scroll arrow.
        gx, gy, gw, gh = group.extents()
        for name in names:
            button = wait_for(lambda: group.find(role="radio button", name=name), what=name)
            bx, by, bw, bh = button.extents()
            self.assertTrue(gy <= by and by + bh <= gy + gh, (name, group.extents(), button.extents()))
        self.assertFalse(group.find_all(role="scroll bar"))
        self.assertGreater(app.outer_geometry()[3], height_before)
        for caption in ["開始日を日数に含める", "祝日は休まない"]:
            box = app.find(role="check box", name=caption)
            _, y, _, h = app.outer_geometry()
            self.assertLessEqual(box.extents()[1] + box.extents()[3], y + h, caption)
        self.keep_screenshot(app, "four-buttons.png")
        self.assertEqual(app.close(), 0)
        settings = self.desktop.read_settings()
        self.assertEqual(settings["RGFrom"]["Items"], ",".join(names))
        self.assertEqual(settings["Form"]["Height"], str(height_before))  # the user's height, not the grown one

    def test_dates_stay_japanese_under_an_english_locale(self):
        app = self.desktop.start_app(extra_env={"LANG": "en_US.UTF-8", "LC_ALL": "en_US.UTF-8"})
        start, end = self.pickers(app)
        # We used to read "January 3, 2027" among Japanese labels.
        for picker in (start, end):
            self.assertRegex(picker.text(), JAPANESE_DATE)
        app.wait_for_label(lambda t: t == "今日から今日まで 0日", what="the period line")
        self.assertEqual(app.close(), 0)


if __name__ == "__main__":
    main()
