"""The window's outer size and position under openbox, across restarts."""

from quorvane_e2e import QuorvaneTestCase, main, wait_for

SCREEN_WIDTH, SCREEN_HEIGHT = 1280, 800


class Geometry(QuorvaneTestCase):
    def stored_geometry(self):
        form = self.desktop.read_settings()["Form"]
        return tuple(int(form[k]) for k in ("Left", "Top", "Width", "Height"))

    def store(self, left, top, width, height):
        self.desktop.write_file("Quorvane.INI",
                                f"[Form]\r\nTop={top}\r\nLeft={left}\r\nWidth={width}\r\nHeight={height}\r\n")

    def run_once(self, shown):
        """Starts, waits until the outer geometry X shows satisfies shown(geometry), closes; returns it."""
        app = self.desktop.start_app()
        geometry = wait_for(lambda: shown(app.outer_geometry()) and app.outer_geometry(),
                            what="the window's outer geometry")
        self.assertEqual(app.close(), 0)
        return geometry

    def test_three_restarts_keep_the_same_outer_geometry(self):
        self.store(100, 80, 500, 450)
        for run in range(3):
            with self.subTest(run=run):
                self.run_once(lambda g: g == (100, 80, 500, 450))
                self.assertEqual(self.stored_geometry(), (100, 80, 500, 450))

    def test_first_start_shows_the_smallest_outer_size_and_keeps_it(self):
        # The designed window (client 334 x 302) is smaller than the smallest outer size.
        first = self.run_once(lambda g: g[2:] == (340, 340))
        self.assertEqual(self.stored_geometry(), first)
        for _ in range(2):
            self.run_once(lambda g: g == first)
            self.assertEqual(self.stored_geometry(), first)

    def test_the_window_cannot_be_made_smaller_than_340_by_340(self):
        self.store(0, 0, 100, 100)
        app = self.desktop.start_app()
        wait_for(lambda: app.outer_geometry()[2:] == (340, 340), what="the smallest outer size")
        self.desktop.run(["xdotool", "windowsize", "--sync", app.window_id, "50", "50"], check=False)
        self.desktop.run(["xdotool", "windowsize", app.window_id, "200", "200"], check=False)
        wait_for(lambda: app.outer_geometry()[2:] == (340, 340), what="the smallest outer size after shrinking")
        self.assertEqual(app.close(), 0)
        self.assertEqual(self.stored_geometry()[2:], (340, 340))

    def test_impossible_stored_geometry_is_brought_onto_the_screen(self):
        def on_screen(g):
            left, top, width, height = g
            return (left >= 0 and top >= 0 and left + width <= SCREEN_WIDTH and top + height <= SCREEN_HEIGHT
                    and min(width, height) >= 340)

        for stored in [(0, 0, 2147483647, 2147483647), (0, 0, 32767, 32767), (5000, 3000, 500, 450),
                       (-2000, -900, 400, -30)]:
            with self.subTest(stored=stored):
                self.desktop.new_home()
                self.store(*stored)
                shown = self.run_once(on_screen)
                self.assertEqual(self.stored_geometry(), shown)


if __name__ == "__main__":
    main()
