"""Keyboard use and what a screen reader reads: roles, Tab order, arrow keys, typing into a date picker."""

from quorvane_e2e import QuorvaneTestCase, main, wait_for


class Keyboard(QuorvaneTestCase):
    def focused(self, app):
        found = [e for e in app.find_all() if e.focused and e.role != "filler"]
        return found[-1] if found else None

    def test_groups_are_radio_groups_with_one_tab_stop_each(self):
        app = self.desktop.start_app()
        for group in ["この日から", "この日まで"]:
            roles = {b.role for b in app.find(role="panel", name=group).children()}
            self.assertEqual(roles, {"radio button"})

        # Top to bottom: pickers, groups (their selected button), check boxes.
        app.activate()
        pickers = app.find_all(role="spin button")
        pickers[0].click()
        expected = [("spin button", 1), ("radio button", "この日から"), ("radio button", "この日まで"),
                    ("check box", "開始日を日数に含める"), ("check box", "祝日は休まない"), ("push button", "メニュー"),
                    ("spin button", 0)]
        for role, what in expected:
            app.key("Tab")
            if role == "spin button":
                wait_for(lambda: pickers[what].focused, what=f"picker {what} to take the focus")
            elif role == "radio button":
                wait_for(lambda: (self.focused(app) and self.focused(app).role == role
                                  and self.focused(app).name == "今日"
                                  and self.focused(app).acc.parent.name == what),
                         what=f"the selected button of {what} to take the focus")
            else:
                wait_for(lambda: self.focused(app) and self.focused(app).name == what,
                         what=f"{what} to take the focus")

    def test_arrow_keys_move_the_selection(self):
        app = self.desktop.start_app()
        buttons = app.find(role="panel", name="この日から").children()
        buttons[0].click()
        wait_for(lambda: buttons[0].focused, what="今日 to take the focus")
        app.key("Down")
        wait_for(lambda: buttons[1].checked and buttons[1].focused, what="誕生日 to be selected")
        app.wait_for_label(lambda t: t.startswith("誕生日から今日まで"), what="the period from 誕生日")
        app.key("Up", "Up")  # wraps from the first button to the last
        wait_for(lambda: buttons[2].checked, what="今年の元旦 to be selected")
        app.wait_for_label(lambda t: t.startswith("今年の元旦から今日まで"), what="the period from 今年の元旦")
        self.assertEqual(app.close(), 0)
        self.assertEqual(self.desktop.read_settings()["RGFrom"]["Index"], "2")

    def test_typing_into_a_clicked_field_of_a_date_picker_replaces_it(self):
        self.desktop.write_file("Day.TXT", "今日,Today\r\n年始,2026/1/1\r\n年末,2026/12/31\r\n")
        self.desktop.write_file("Quorvane.INI", "[RGFrom]\r\nIndex=1\r\nItems=今日,年始\r\n"
                                                "[RGTo]\r\nIndex=1\r\nItems=今日,年末\r\n")
        app = self.desktop.start_app()
        app.wait_for_label(lambda t: t == "年始から年末まで 364日", what="the 2026 period")
        picker = app.find_all(role="spin button")[0]
        # "2026年1月1日": click into the year (its first characters), then type a new year.
        x, y, w, h = picker.extents()
        picker.click(at=(12, h // 2))
        app.type("2025")
        app.key("Tab")
        app.wait_for_label(lambda t: t == "年末まで 729日", what="the period from 2025/1/1")
        self.assertEqual(app.close(), 0)


if __name__ == "__main__":
    main()
