"""The named-date buttons' right-click menu and each of its commands."""

from quorvane_e2e import QuorvaneTestCase, main, wait_for

MENU = ["上へ移動", "下へ移動", "ボタン表示の追加", "ボタン表示の削除", "日付の編集"]


class DayPopup(QuorvaneTestCase):
    def group_buttons(self, app, group):
        return [b for b in app.find(role="panel", name=group).children() if b.role == "radio button"]

    def group_texts(self, app, group):
        return [b.name for b in self.group_buttons(app, group)]

    def wait_for_buttons(self, app, group, names):
        wait_for(lambda: self.group_texts(app, group) == names, what=f"{group} to show {names}")

    def choose(self, app, caption):
        item = app.find(role="menu item", name=caption)
        item.click()
        wait_for(app.no_menu_open, what="the menu to close")

    def test_every_command_of_the_menu(self):
        app = self.desktop.start_app()
        group = "この日から"
        self.wait_for_buttons(app, group, ["今日", "誕生日", "今年の元旦"])

        # On the first button: no move up; "今日" cannot be removed.
        self.group_buttons(app, group)[0].right_click()
        self.assertEqual(app.menu_items(), [(MENU[0], False), (MENU[1], True), (MENU[2], True), (MENU[3], False),
                                            (MENU[4], True)])
        app.key("Escape")
        wait_for(app.no_menu_open, what="the menu to close")

        # Move "誕生日" up: the selection stays on "今日".
        self.group_buttons(app, group)[1].right_click()
        self.assertEqual([name for name, _ in app.menu_items()], MENU)
        self.choose(app, "上へ移動")
        self.wait_for_buttons(app, group, ["誕生日", "今日", "今年の元旦"])
        self.assertTrue(self.group_buttons(app, group)[1].checked)

        # Move it down again.
        self.group_buttons(app, group)[0].right_click()
        self.choose(app, "下へ移動")
        self.wait_for_buttons(app, group, ["今日", "誕生日", "今年の元旦"])

        # Add "年度末" below "誕生日" through the submenu.
        self.group_buttons(app, group)[1].right_click()
        app.find(role="menu item", name="ボタン表示の追加").click()
        self.choose(app, "年度末")
        self.wait_for_buttons(app, group, ["今日", "誕生日", "年度末", "今年の元旦"])

        # Select it, then remove it: the selection falls back to "今日".
        self.group_buttons(app, group)[2].click()
        app.wait_for_label(lambda t: t.startswith("年度末から今日まで"), what="the period from 年度末")
        self.group_buttons(app, group)[2].right_click()
        self.choose(app, "ボタン表示の削除")
        self.wait_for_buttons(app, group, ["今日", "誕生日", "今年の元旦"])
        self.assertTrue(self.group_buttons(app, group)[0].checked)
        app.wait_for_label(lambda t: t == "今日から今日まで 0日", what="the period from today")

        # A right click on the group's caption, above the first button, opens no menu.
        caption = app.find(role="panel", name=group)
        caption.right_click(at=(caption.extents()[2] // 2, 4))
        self.assertTrue(app.no_menu_open())

        self.assertEqual(app.close(), 0)
        self.assertEqual(self.desktop.read_settings()["RGFrom"]["Items"], "今日,誕生日,今年の元旦")

    def test_menu_key_on_the_focused_button_and_the_other_group(self):
        app = self.desktop.start_app()
        target = self.group_buttons(app, "この日まで")[2]
        target.right_click()
        self.assertEqual([name for name, _ in app.menu_items()], MENU)
        self.assertEqual(app.menu_items()[1], ("下へ移動", False))  # the last button
        app.key("Escape")
        wait_for(app.no_menu_open, what="the menu to close")

        # The keyboard's menu key on the focused (selected) button.
        self.group_buttons(app, "この日まで")[0].click()
        wait_for(lambda: self.group_buttons(app, "この日まで")[0].focused, what="the button to take the focus")
        app.key("Menu")
        self.assertEqual(app.menu_items()[0], ("上へ移動", False))
        app.key("Escape")
        self.assertEqual(app.close(), 0)


if __name__ == "__main__":
    main()
