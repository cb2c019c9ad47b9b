"""First start on a new desktop: the window as the window manager and a screen reader see it."""

import os

from quorvane_e2e import TITLE, QuorvaneTestCase, main

STANDARD_FILES = ["Day.TXT", "Holiday.TXT", "Specialday.TXT", "Syunbun.TXT", "Syuubun.TXT"]


class FirstStart(QuorvaneTestCase):
    def test_title_is_exactly_the_program_title(self):
        app = self.desktop.start_app()
        self.assertEqual(app.title(), TITLE)
        # In the users' locale xprop prints the title's characters themselves, not octal escapes.
        printed = self.desktop.run(["xprop", "-id", app.window_id, "-notype", "_NET_WM_NAME"])
        self.assertIn(TITLE, printed)
        app.close()

    def test_window_carries_its_own_icon_in_four_sizes(self):
        app = self.desktop.start_app()
        sizes = set(app.icon_sizes())
        for size in [(16, 16), (32, 32), (48, 48), (256, 256)]:
            self.assertIn(size, sizes)
        app.close()

    def test_shows_today_to_today_and_copies_the_standard_files(self):
        app = self.desktop.start_app()
        app.wait_for_label(lambda t: t == "今日から今日まで 0日", what="the period message")
        app.wait_for_label(lambda t: t == "平日： 0日", what="the working-day count")
        app.wait_for_label(lambda t: t == "休日： 0日", what="the rest-day count")
        for group, names in [("この日から", ["今日", "誕生日", "今年の元旦"]),
                             ("この日まで", ["今日", "次の誕生日", "来年の元旦"])]:
            panel = app.find(role="panel", name=group)
            buttons = [b for b in panel.children() if b.role in ("radio button", "check box")]
            self.assertEqual([b.name for b in buttons], names)
            self.assertTrue(buttons[0].checked)
        for name in STANDARD_FILES:
            self.assertTrue(os.path.isfile(os.path.join(self.desktop.data_folder, name)), name)
        self.assertEqual(app.close(), 0)
        settings = self.desktop.read_settings()
        self.assertEqual(settings["RGFrom"]["Items"], "今日,誕生日,今年の元旦")
        self.assertEqual(settings["RGTo"]["Index"], "0")


if __name__ == "__main__":
    main()
