"""The window on a machine whose C library has no ja_JP.UTF-8 (LANG says ja_JP.UTF-8 all the same,
as on a fresh install): xprop then prints window titles as octal escapes, and the window still
reads Japanese. The other flows run with the locale, as Japanese desktops have it."""

import unittest

from quorvane_e2e import TITLE, QuorvaneTestCase, _unquote_xprop, main


class XpropText(unittest.TestCase):
    def test_both_printed_forms_read_as_the_same_text(self):
        cases = [
            ('"Quorvane - \\346\\234\\237\\351\\226\\223"', "Quorvane - 期間"),  # no UTF-8 locale
            ('"Quorvane - 期間"', "Quorvane - 期間"),                            # ja_JP.UTF-8
            ('"a \\"b\\" c\\\\d"', 'a "b" c\\d'),
            ('"期\\351\\226\\223"', "期間"),
            ('""', ""),
        ]
        for printed, text in cases:
            with self.subTest(printed=printed):
                self.assertEqual(_unquote_xprop(printed), text)


class WithoutJapaneseLocale(QuorvaneTestCase):
    japanese_locale = False

    def test_title_pickers_and_period_line_are_japanese(self):
        app = self.desktop.start_app()
        printed = self.desktop.run(["xprop", "-id", app.window_id, "-notype", "_NET_WM_NAME"])
        self.assertIn("\\346", printed)  # octal escapes: the C library has no UTF-8 locale here
        self.assertEqual(app.title(), TITLE)
        app.wait_for_label(lambda t: t == "今日から今日まで 0日", what="the period message")
        picker = app.find(role="spin button", name="この日から")
        self.assertRegex(picker.text(), r"^\d{4}年\d{1,2}月\d{1,2}日$")
        self.assertEqual(app.close(), 0)


if __name__ == "__main__":
    main()
