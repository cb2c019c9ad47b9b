"""The window's own menu: opening it, its items, the hint switch and editing a
rule file in the desktop's text editor (a recording fake editor)."""

import os

from quorvane_e2e import QuorvaneTestCase, main, wait_for

FAKE_EDITOR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support", "fake-editor.sh")

DAY_TXT = "今日,Today\r\n年始2026,2026/1/1\r\n年末2026,2026/12/31\r\n"
SETTINGS = ("[RGFrom]\r\nIndex=1\r\nItems=今日,年始2026\r\n"
            "[RGTo]\r\nIndex=1\r\nItems=今日,年末2026\r\n")

# As AT-SPI names them: the access key's "&" is left out.
ITEMS = [
    ("閉じる(C)", True),
    ("特別日の編集...(E)", True),
    ("祝日の編集...(H)", True),
    ("春分の日の編集...(N)", True),
    ("秋分の日の編集...(U)", True),
    ("祝日一覧と照合...(V)", True),
    ("年間カレンダー...(Y)", True),
    ("オプション...(O)", True),
    ("ヒント表示(T)", True),
    ("このプログラムについて(A)", True),
]


class SystemMenu(QuorvaneTestCase):
    def start(self, **extra_env):
        self.desktop.write_file("Day.TXT", DAY_TXT)
        self.desktop.write_file("Quorvane.INI", SETTINGS)
        app = self.desktop.start_app(extra_env=extra_env)
        app.wait_for_label(lambda t: t == "平日： 240日", what="the working days of 2026")
        return app

    def test_opens_on_the_background_and_on_the_icon(self):
        app = self.start()
        # A right-click on the window's background, left of the controls.
        menu = app.open_window_menu()
        self.assertEqual(menu.name, "システムメニュー")
        self.assertEqual(menu.menu_items(), ITEMS)
        self.assertTrue(menu.menu_item("ヒント表示(T)").checked)
        folder = os.environ.get("QUORVANE_E2E_ARTIFACTS")
        if folder:
            os.makedirs(folder, exist_ok=True)
            self.desktop.screenshot(os.path.join(folder, "system-menu-open.png"))
        app.key("Escape")
        wait_for(lambda: "showing" not in menu.states(), what="the menu to close")

        # The icon at the window's top-left corner.
        icon = app.find(role="push button", name="メニュー")
        x, y, _, _ = icon.extents()
        wx, wy, _, _ = app.main_window().extents()
        self.assertEqual((x - wx, y - wy), (0, 0))
        icon.click()
        menu = app.focused_menu()
        self.assertEqual(menu.menu_items(), ITEMS)

        # The hint item by its access key: hints off, and off in the settings after closing.
        app.key("t")
        wait_for(lambda: "showing" not in menu.states(), what="the menu to close")
        app.key("F10")
        menu = app.focused_menu()
        self.assertFalse(menu.menu_item("ヒント表示(T)").checked)
        # Closing through the menu's own close item.
        menu.menu_item("閉じる(C)").click()
        self.assertEqual(app.process.wait(timeout=60), 0)
        self.assertEqual(self.desktop.read_settings()["Option"]["ShowHint"], "0")

    def test_an_edit_in_the_text_editor_updates_the_counts(self):
        # The fake editor is the desktop's default program for plain text.
        self.desktop.set_default_application("text/plain", f'/bin/sh "{os.path.abspath(FAKE_EDITOR)}" %f',
                                             "Fake Editor")
        log = os.path.join(self.desktop.home, "editor.log")
        # The editor saves Wednesday 2026-07-01 as a national holiday.
        app = self.start(QUORVANE_FAKE_EDITOR_LOG=log, QUORVANE_FAKE_EDITOR_ACTION="append",
                         QUORVANE_FAKE_EDITOR_LINE="2026/7/1")
        app.open_window_menu().menu_item("祝日の編集...(H)").click()
        app.wait_for_label(lambda t: t == "平日： 239日", what="the working days after the edit")
        app.wait_for_label(lambda t: t == "休日： 125日", what="the rest days after the edit")
        app.wait_for_label(lambda t: t == "年始2026から年末2026まで 364日", what="the selected buttons kept")
        with open(log, encoding="utf-8") as f:
            lines = f.read().splitlines()
        self.assertIn("argc 1", lines)
        self.assertIn("arg " + os.path.join(self.desktop.data_folder, "Holiday.TXT"), lines)
        self.assertEqual(app.close(), 0)


if __name__ == "__main__":
    main()
