"""Qt's own texts (the date picker's context menu) are Japanese."""

from quorvane_e2e import QuorvaneTestCase, main, wait_for


class QtTexts(QuorvaneTestCase):
    def test_date_picker_menu_is_japanese(self):
        app = self.desktop.start_app()
        app.find_all(role="spin button")[0].right_click()
        names = [name for name, _ in app.menu_items()]
        for english in ["Undo", "&Undo", "Copy", "Paste", "Step up", "Select All"]:
            self.assertNotIn(english, names)
        self.assertTrue(any(n.startswith("元に戻す") for n in names), names)
        self.assertTrue(any(n.startswith("コピー") for n in names), names)
        app.key("Escape")
        wait_for(app.no_menu_open, what="the menu to close")
        self.assertEqual(app.close(), 0)


if __name__ == "__main__":
    main()
