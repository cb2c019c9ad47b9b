"""The window's own menu: opening it, its items, the hint switch and editing a
rule file in the desktop's text editor (a recording fake editor)."""

import os

from quorvane_e2e import Element, QuorvaneTestCase, main, wait_for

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
    ("オプション...(O)", True),
    ("ヒント表示(T)", True),
    ("このプログラムについて(A)", True),
]


def focused_menu(app):
    """The open popup menu, found as a screen reader finds it. Qt leaves popup
    windows out of the application's children, so Down moves the focus into
    the menu and the menu is the parent of the item that gets it."""
    import pyatspi
    from gi.repository import GLib

    items = []

    def on_focus(event):
        if event.detail1 and event.source is not None and event.source.getRoleName() == "menu item":
            items.append(event.source)

    def focused_item():
        context = GLib.MainContext.default()
        while context.iteration(False):
            pass
        return items[-1] if items else None

    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    try:
        app.key("Down")
        item = wait_for(focused_item, what="an item of the open menu to get the focus")
    finally:
        pyatspi.Registry.deregisterEventListener(on_focus, "object:state-changed:focused")
    return Element(app, item.parent)


def menu_items(menu):
    """(caption, enabled) of every item, separators left out."""
    return [(item.name, item.enabled) for item in menu.children() if item.role == "menu item"]


def menu_item(menu, name):
    return next(item for item in menu.children() if item.role == "menu item" and item.name == name)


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
        app.main_window().right_click(at=(5, 130))
        menu = focused_menu(app)
        self.assertEqual(menu.name, "システムメニュー")
        self.assertEqual(menu_items(menu), ITEMS)
        self.assertTrue(menu_item(menu, "ヒント表示(T)").checked)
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
        menu = focused_menu(app)
        self.assertEqual(menu_items(menu), ITEMS)

        # The hint item by its access key: hints off, and off in the settings after closing.
        app.key("t")
        wait_for(lambda: "showing" not in menu.states(), what="the menu to close")
        app.key("F10")
        menu = focused_menu(app)
        self.assertFalse(menu_item(menu, "ヒント表示(T)").checked)
        # Closing through the menu's own close item.
        menu_item(menu, "閉じる(C)").click()
        self.assertEqual(app.process.wait(timeout=60), 0)
        self.assertEqual(self.desktop.read_settings()["Option"]["ShowHint"], "0")

    def test_an_edit_in_the_text_editor_updates_the_counts(self):
        # The fake editor is the desktop's default program for plain text.
        applications = os.path.join(self.desktop.home, ".local", "share", "applications")
        os.makedirs(applications, exist_ok=True)
        with open(os.path.join(applications, "quorvane-fake-editor.desktop"), "w") as f:
            f.write("[Desktop Entry]\nType=Application\nName=Fake Editor\n"
                    f'Exec=/bin/sh "{os.path.abspath(FAKE_EDITOR)}" %f\nMimeType=text/plain;\n')
        config = os.path.join(self.desktop.home, ".config")
        os.makedirs(config, exist_ok=True)
        with open(os.path.join(config, "mimeapps.list"), "w") as f:
            f.write("[Default Applications]\ntext/plain=quorvane-fake-editor.desktop\n")
        log = os.path.join(self.desktop.home, "editor.log")
        # The editor saves Wednesday 2026-07-01 as a national holiday.
        app = self.start(QUORVANE_FAKE_EDITOR_LOG=log, QUORVANE_FAKE_EDITOR_ACTION="append",
                         QUORVANE_FAKE_EDITOR_LINE="2026/7/1")
        app.main_window().right_click(at=(5, 130))
        menu_item(focused_menu(app), "祝日の編集...(H)").click()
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
