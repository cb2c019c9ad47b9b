"""The named-date editor from the buttons' menu: add an entry, save, offer it as a button."""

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
        from_group = app.find(name="この日から")
        from_group.find(name="誕生日").right_click()
        self.assertIn(("日付の編集", True), app.menu_items())
        app.open_menu().find(name="日付の編集").click()

        editor = app.find(name=EDITOR_TITLE)
        grid = editor.find(name="日付の一覧")
        self.assertEqual(editor.find(role="push button", name="保存").enabled, False)
        # The row below 誕生日 is the first empty one: type a name, Tab to its
        # date, type the date and end the edit with Enter.
        birthday = grid.find(name="誕生日")
        _, _, _, height = birthday.extents()
        birthday.click(at=(10, height + height // 2))
        app.type("Retirement")
        app.key("Tab")
        app.type("2030/3/31")
        app.key("Return")
        save = editor.find(role="push button", name="保存")
        wait_for(lambda: save.enabled, what="保存 enabled by a complete row")
        save.click()
        wait_for(lambda: not app.find_all(name=EDITOR_TITLE), what="the editor closed")

        with open(self.desktop.data_folder() + "/Day.TXT", "rb") as f:
            self.assertEqual(f.read().decode("utf-8"),
                             "\ufeff# 見出し\r\n今日,Today\r\n誕生日,1990/4/1\r\nRetirement,2030/3/31\r\n")

        app.find(name="この日から").find(name="誕生日").right_click()
        app.open_menu().find(name="ボタン表示の追加").click()
        app.find(role="menu item", name="Retirement")
        app.key("Escape", "Escape")
        self.assertEqual(app.close(), 0)


if __name__ == "__main__":
    main()
