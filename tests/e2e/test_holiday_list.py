"""The check against the published holiday list from the window's menu: pick the
list in the file dialog, see the differences, add the missing days, and the
window counts with the new rules."""

import os
import shutil

from quorvane_e2e import QuorvaneTestCase, _unquote_xprop, main, wait_for

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "..", "data", "holidaylist")
CHOOSER_TITLE = "Quorvane - 祝日一覧の選択"
DIALOG_TITLE = "Quorvane - 祝日一覧との照合"
# 2020 from its first to its last day, with the standard named dates.
DAY_TXT = "今日,Today\r\n年始2020,2020/1/1\r\n年末2020,2020/12/31\r\n"
SETTINGS = ("[RGFrom]\r\nIndex=1\r\nItems=今日,年始2020\r\n"
            "[RGTo]\r\nIndex=1\r\nItems=今日,年末2020\r\n")
SUMMARY = ("祝日一覧と規則に 13 件の違いがあります（規則にない 7 件、一覧にない 6 件。"
           "2019年～2021年の3年分）。")
SUMMARY_AFTER = "祝日一覧と規則に 6 件の違いがあります（一覧にない 6 件。2019年～2021年の3年分）。"
NOT_REMOVED = ("一覧にない 6 日は知らせるだけです。Holiday.TXT の行は休日を加えるだけで、"
               "取り除くことはできません。その日を作る行を直して下さい。")


def normalized(text):
    return text.replace("\r\n", "\n").replace("\r", "\n")


class HolidayList(QuorvaneTestCase):
    def dialog_window(self, app, title):
        """The X window of a dialog of the program, once openbox framed it."""
        def framed():
            ids = self.desktop.run(["xdotool", "search", "--onlyvisible", "--pid", str(app.process.pid)],
                                   check=False).split()
            for wid in ids:
                name = self.desktop.run(["xprop", "-id", wid, "-notype", "_NET_WM_NAME"], check=False)
                if "=" in name and _unquote_xprop(name.split("=", 1)[1]) == title and "=" in self.desktop.run(
                        ["xprop", "-id", wid, "_NET_FRAME_EXTENTS"], check=False):
                    return wid
            return None
        return wait_for(framed, what=f"{title} framed by openbox")

    def test_the_differences_from_the_menu_and_the_missing_days_added(self):
        # Rules from before the Olympic moves of 2020 and 2021 (CP932), and the
        # list of 2019 to 2021 as published.
        holiday = os.path.join(self.desktop.data_folder, "Holiday.TXT")
        os.makedirs(self.desktop.data_folder, exist_ok=True)
        shutil.copyfile(os.path.join(FIXTURES, "Holiday-2019.TXT"), holiday)
        with open(holiday, "rb") as f:
            old_rules = f.read()
        listing = os.path.join(self.desktop.home, "syukujitsu.csv")
        shutil.copyfile(os.path.join(FIXTURES, "syukujitsu-2019-2021.csv"), listing)
        self.desktop.write_file("Day.TXT", DAY_TXT)
        self.desktop.write_file("Quorvane.INI", SETTINGS)
        app = self.desktop.start_app()
        app.wait_for_label(lambda t: t == "年始2020から年末2020まで 365日", what="the period of 2020")
        rest_before = int(app.wait_for_label(lambda t: t.startswith("休日： "), what="the rest days")[4:-1])

        # The menu command after 秋分の日の編集, then the list typed into the file dialog.
        menu = app.open_window_menu()
        items = [caption for caption, _ in menu.menu_items()]
        self.assertEqual(items.index("祝日一覧と照合...(V)"), items.index("秋分の日の編集...(U)") + 1)
        menu.menu_item("祝日一覧と照合...(V)").click()
        app.find(role="dialog", name=CHOOSER_TITLE)
        self.dialog_window(app, CHOOSER_TITLE)
        app.type(listing)
        app.key("Return")

        dialog = app.find(role="dialog", name=DIALOG_TITLE)
        wid = self.dialog_window(app, DIALOG_TITLE)
        app.wait_for_label(lambda t: t == SUMMARY, what="the summary of the differences")
        table = dialog.find(name="違いの一覧")
        for cell in ("2020/7/20", "2003-*/7/3Mon # 海の日", "2020/7/23", "2021/8/9", "規則にない", "一覧にない"):
            table.find(name=cell)
        folder = os.environ.get("QUORVANE_E2E_ARTIFACTS")
        if folder:
            os.makedirs(folder, exist_ok=True)
            self.desktop.run(["import", "-display", self.desktop.display, "-window", wid,
                              os.path.join(folder, "holiday-list-dialog.png")])

        # 追加: the backup, the added days and what stays, in one message.
        dialog.find(role="push button", name="追加").click()
        message = (f'"{holiday}" をファイル名 "Holiday_1.TXT" にバックアップしました。\r\n'
                   f'"{holiday}" に 7 日を追加しました。\r\n' + NOT_REMOVED)
        app.wait_for_label(lambda t: normalized(t) == normalized(message), what="the message after adding")
        app.key("Return")
        app.wait_for_label(lambda t: t == SUMMARY_AFTER, what="the differences that stay")
        wait_for(lambda: not dialog.find(role="push button", name="追加").enabled, what="追加 to be disabled")

        with open(os.path.join(self.desktop.data_folder, "Holiday_1.TXT"), "rb") as f:
            self.assertEqual(f.read(), old_rules)
        with open(holiday, "rb") as f:
            written = f.read()
        self.assertTrue(written.startswith(old_rules))
        added = written[len(old_rules):].decode("cp932").split("\r\n")
        self.assertEqual(added[0], "")
        self.assertTrue(added[1].endswith(f' 祝日一覧 "{listing}" から追加'), added[1])
        self.assertEqual(added[2:], ["2020/7/23          # 海の日", "2020/7/24          # スポーツの日",
                                     "2020/8/10          # 山の日", "2021/7/22          # 海の日",
                                     "2021/7/23          # スポーツの日", "2021/8/8           # 山の日",
                                     "2021/8/9-8/9       # 休日", ""])

        dialog.find(role="push button", name="閉じる").click()
        wait_for(lambda: not app.find_all(role="dialog", name=DIALOG_TITLE), what="the dialog to close")
        # The window reloaded: 7/23, 7/24 and 8/10 of 2020 rest as well now.
        app.wait_for_label(lambda t: t == f"休日： {rest_before + 3}日", what="the rest days of the new rules")
        self.assertEqual(app.close(), 0)

    def test_agreement_is_a_message_with_the_years(self):
        listing = os.path.join(self.desktop.home, "syukujitsu.csv")
        shutil.copyfile(os.path.join(FIXTURES, "syukujitsu-2019-2021.csv"), listing)
        app = self.desktop.start_app()
        app.open_window_menu().menu_item("祝日一覧と照合...(V)").click()
        app.find(role="dialog", name=CHOOSER_TITLE)
        self.dialog_window(app, CHOOSER_TITLE)
        app.type(listing)
        app.key("Return")
        app.wait_for_label(lambda t: t == "祝日一覧と規則は一致しています（2019年～2021年の3年分）。",
                           what="the agreement")
        app.key("Return")
        wait_for(lambda: not app.find_all(role="dialog"), what="the message to close")
        self.assertEqual(app.close(), 0)


if __name__ == "__main__":
    main()
