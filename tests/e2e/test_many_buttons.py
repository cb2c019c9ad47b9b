"""A group with many named-date buttons on an 800-pixel screen: the window grows as tall as the
screen and no taller; the buttons scroll inside their group; the stored size stays the user's."""

import os

from quorvane_e2e import QuorvaneTestCase, main, wait_for

SCREEN_WIDTH, SCREEN_HEIGHT = 1280, 800
NAMES = [f"記念日{i}" for i in range(1, 40)]


class ManyButtons(QuorvaneTestCase):
    def test_forty_buttons_grow_the_window_to_the_screen_and_scroll_past_it(self):
        self.desktop.write_file("Day.TXT", "今日,Today\r\n" + "".join(
            f"{name},2026/{(i % 12) + 1}/{(i % 28) + 1}\r\n" for i, name in enumerate(NAMES)))
        self.desktop.write_file("Quorvane.INI", "[RGFrom]\r\nIndex=0\r\nItems=今日," + ",".join(NAMES) + "\r\n")
        app = self.desktop.start_app()
        # We used to open 340 x 1057 here, the check boxes far below the screen's edge; then
        # 340 x 340 with the buttons scrolled in a small group: it grows to the screen's height.
        geometry = wait_for(lambda: app.outer_geometry()[2:] == (340, SCREEN_HEIGHT) and app.outer_geometry(),
                            what="the default width, as tall as the screen")
        x, y, w, h = geometry
        self.assertTrue(x >= 0 and y >= 0 and x + w <= SCREEN_WIDTH and y + h <= SCREEN_HEIGHT, geometry)
        group = app.find(role="panel", name="この日から")
        self.assertEqual(len(group.find_all(role="radio button", showing=False)), 40)
        for caption in ["開始日を日数に含める", "祝日は休まない"]:
            box = app.find(role="check box", name=caption)
            bx, by, bw, bh = box.extents()
            self.assertLessEqual(by + bh, y + h, caption)

        # The keyboard reaches the last button: Up from the first wraps to it, and it scrolls into view.
        group.find(role="radio button", name="今日").click()
        app.key("Up")
        last = group.find(role="radio button", name=NAMES[-1])
        wait_for(lambda: last.checked, what="the last button to be selected")
        app.wait_for_label(lambda t: t.startswith(NAMES[-1] + "から"), what="the period from the last button")
        gx, gy, gw, gh = group.extents()
        lx, ly, lw, lh = last.extents()
        self.assertTrue(gy <= ly and ly + lh <= gy + gh, (group.extents(), last.extents()))
        folder = os.environ.get("QUORVANE_E2E_ARTIFACTS")
        if folder:
            os.makedirs(folder, exist_ok=True)
            self.desktop.run(["import", "-display", self.desktop.display, "-window", app.window_id,
                              os.path.join(folder, "many-buttons.png")])

        self.assertEqual(app.close(), 0)
        form = self.desktop.read_settings()["Form"]
        self.assertEqual((form["Width"], form["Height"]), ("340", "340"))


if __name__ == "__main__":
    main()
