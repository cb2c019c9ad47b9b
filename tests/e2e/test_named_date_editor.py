"""The named-date editor from the buttons' menu: add an entry, save, offer it as a button."""

import os

from quorvane_e2e import QuorvaneTestCase, main, wait_for

DAY_TXT = "\ufeff# 見出し\r\n今日,Today\r\n誕生日,1990/4/1\r\n"
SETTINGS = ("[RGFrom]\r\nIndex=0\r\nItems=今日,誕生日\r\n"
            "[RGTo]\r\nIndex=0\r\nItems=今日\r\n")
EDITOR_TITLE = "Quorvane - 日付の編集"


class NamedDateEditor(QuorvaneTestCase):
    def test_an_entry_added_in_the_editor_is_saved_and_offered(self):
        self.desktop.write_file("Day.TXT", DAY_TXT)
        self.desktop.write_file("Quorvane.INI", SETTINGS)
        app = self.desktop.start_app()
        app.find(role="panel", name="この日から").find(role="radio button", name="誕生日").right_click()
        self.assertIn(("日付の編集", True), app.menu_items())
        app.open_menu().find(role="menu item", name="日付の編集").click()

        editor = app.find(role="dialog", name=EDITOR_TITLE)
        grid = editor.find(name="日付の一覧")
        save = editor.find(role="push button", name="保存")
        self.assertFalse(save.enabled)
        folder = os.environ.get("QUORVANE_E2E_ARTIFACTS")
        if folder:
            os.makedirs(folder, exist_ok=True)
            self.desktop.screenshot(os.path.join(folder, "named-date-editor.png"))

        # The row below 誕生日 is the first empty one: type a name, Tab to its
        # date, type the date and end the edit with Enter.
        birthday = grid.find(name="誕生日")
        _, _, _, height = birthday.extents()
        birthday.click(at=(10, height + height // 2))
        app.type("Retirement")
        app.key("Tab")
        app.type("2030/3/31")
        app.key("Return")
        wait_for(lambda: save.enabled, what="保存 enabled by a complete row")
        save.click()
        wait_for(lambda: not app.find_all(role="dialog", name=EDITOR_TITLE), what="the editor to close")

        # The header and the byte-order mark stay; the new line ends with CR LF like the others.
        with open(os.path.join(self.desktop.data_folder, "Day.TXT"), "rb") as f:
            self.assertEqual(f.read().decode("utf-8"),
                             "\ufeff# 見出し\r\n今日,Today\r\n誕生日,1990/4/1\r\nRetirement,2030/3/31\r\n")

        # The new name is offered in the buttons' menu, and taking it makes it a button.
        from_group = app.find(role="panel", name="この日から")
        from_group.find(role="radio button", name="誕生日").right_click()
        app.open_menu().find(role="menu item", name="ボタン表示の追加").click()
        wait_for(lambda: ("Retirement", True) in app.menu_items(), what="Retirement offered in ボタン表示の追加")
        app.open_menu().find(role="menu item", name="Retirement").click()
        from_group.find(role="radio button", name="Retirement")
        wait_for(app.no_menu_open, what="the menus to close")
        self.assertEqual(app.close(), 0)
        self.assertEqual(self.desktop.read_settings()["RGFrom"]["Items"], "今日,誕生日,Retirement")


    def test_enter_closes_the_editor_as_its_default_cancel(self):
        self.desktop.write_file("Day.TXT", DAY_TXT)
        self.desktop.write_file("Quorvane.INI", SETTINGS)
        app = self.desktop.start_app()
        app.find(role="panel", name="この日から").find(role="radio button", name="誕生日").right_click()
        app.open_menu().find(role="menu item", name="日付の編集").click()
        editor = app.find(role="dialog", name=EDITOR_TITLE)
        grid = editor.find(name="日付の一覧")
        grid.find(name="誕生日").click()
        # We used to open the cell: キャンセル is the default button.
        app.key("Return")
        wait_for(lambda: not app.find_all(role="dialog", name=EDITOR_TITLE), what="Enter to close the editor")
        with open(os.path.join(self.desktop.data_folder, "Day.TXT"), "rb") as f:
            self.assertEqual(f.read().decode("utf-8"), DAY_TXT)
        self.assertEqual(app.close(), 0)


if __name__ == "__main__":
    main()
