"""The options dialog from the window's menu: choosing files, putting the standard
files back with numbered backups, and the dialog's width kept across runs."""

import os
import time

from quorvane_e2e import E2EError, QuorvaneTestCase, _unquote_xprop, main, wait_for

OPTIONS_TITLE = "Quorvane - オプション"
DAY_TXT = "今日,Today\r\n年始2026,2026/1/1\r\n年末2026,2026/12/31\r\n"
ONLY_SUNDAYS = "[Holiday of Week]\r\nSun\r\n"
QUESTION = ("ファイル名を標準に戻し、標準のファイルをコピーします。"
            "ファイルが更新されている場合は自動的に連番を付けてバックアップします。\r\n実行しますか？")
DONE = "標準のファイルに戻しました。バックアップされたファイルを使いたいときは変更して下さい。"


def wait_for_quietly(condition, timeout=1.0):
    try:
        wait_for(condition, timeout=timeout)
        return True
    except E2EError:
        return False


def normalized(text):
    return text.replace("\r\n", "\n").replace("\r", "\n")


class OptionsDialog(QuorvaneTestCase):
    def open_options(self, app):
        """The window's menu from its icon, then "オプション...(&O)" by its access key."""
        app.activate()
        app.find(role="push button", name="メニュー").click()
        app.key("o")
        return app.find(role="dialog", name=OPTIONS_TITLE)

    def dialog_window(self, app):
        """The X window of the options dialog, once it is framed."""
        def framed():
            ids = self.desktop.run(["xdotool", "search", "--onlyvisible", "--pid", str(app.process.pid)],
                                   check=False).split()
            for wid in ids:
                name = self.desktop.run(["xprop", "-id", wid, "-notype", "_NET_WM_NAME"], check=False)
                if "=" not in name or _unquote_xprop(name.split("=", 1)[1]) != OPTIONS_TITLE:
                    continue
                if "=" in self.desktop.run(["xprop", "-id", wid, "_NET_FRAME_EXTENTS"], check=False):
                    return wid
            return None
        return wait_for(framed, what="the options dialog framed by openbox")

    def geometry(self, wid):
        """(outer width, client width, client height) of a framed window."""
        extents = self.desktop.run(["xprop", "-id", wid, "-notype", "_NET_FRAME_EXTENTS"])
        left, right, _top, _bottom = (int(n) for n in extents.split("=", 1)[1].split(","))
        info = {}
        for line in self.desktop.run(["xwininfo", "-id", wid]).splitlines():
            key, _, value = line.strip().partition(":")
            info[key] = value.strip()
        width, height = int(info["Width"]), int(info["Height"])
        return width + left + right, width, height

    def answer_box(self, app, text):
        """Waits for the message box showing text and accepts it with Enter (OK is its default)."""
        app.wait_for_label(lambda t: normalized(t) == normalized(text), what=f"the message {text!r}")
        app.key("Return")

    def edit(self, dialog, label):
        return dialog.find(role="text", name=label)

    def test_reset_backs_up_changed_files_and_ok_reloads(self):
        my_day = self.desktop.write_file("MyDay.TXT", DAY_TXT)
        special = self.desktop.write_file("Specialday.TXT", ONLY_SUNDAYS)
        self.desktop.write_file("Quorvane.INI", (
            "[RGFrom]\r\nIndex=1\r\nItems=今日,年始2026\r\n"
            "[RGTo]\r\nIndex=1\r\nItems=今日,年末2026\r\n"
            f"[File]\r\nDay={my_day}\r\n"))
        app = self.desktop.start_app()
        app.wait_for_label(lambda t: t == "年始2026から年末2026まで 364日", what="the period message")
        rest_before = app.wait_for_label(lambda t: t.startswith("休日： "), what="the rest days")
        self.assertNotEqual(rest_before, "休日： 124日")  # only Sundays rest

        dialog = self.open_options(app)
        wid = self.dialog_window(app)
        self.assertEqual(self.edit(dialog, "日付：").text(), my_day)
        self.assertEqual(self.edit(dialog, "特別日：").text(), special)
        folder = os.environ.get("QUORVANE_E2E_ARTIFACTS")
        if folder:
            os.makedirs(folder, exist_ok=True)
            self.desktop.run(["import", "-display", self.desktop.display, "-window", wid,
                              os.path.join(folder, "options-dialog.png")])
            self.desktop.screenshot(os.path.join(folder, "options-dialog-desktop.png"))

        dialog.find(role="push button", name="標準設定").click()
        self.answer_box(app, QUESTION)
        self.answer_box(app, f'"{special}" をファイル名 "Specialday_1.TXT" にバックアップしました。')
        self.answer_box(app, DONE)

        data = self.desktop.data_folder
        with open(os.path.join(data, "Specialday_1.TXT"), newline="") as f:
            self.assertEqual(f.read(), ONLY_SUNDAYS)
        cancel = dialog.find(role="push button", name="キャンセル")
        wait_for(lambda: not cancel.enabled, what="Cancel to be disabled")
        day_edit = self.edit(dialog, "日付：")
        self.assertEqual(day_edit.text(), os.path.join(data, "Day.TXT"))

        # Esc no longer closes the dialog: typing after it still reaches the edit.
        day_edit.click()
        app.key("Escape", "ctrl+a")
        app.type(my_day)
        wait_for(lambda: day_edit.text() == my_day, what="the typed Day path")
        dialog.find(role="push button", name="OK").click()
        wait_for(lambda: not app.find_all(role="dialog", name=OPTIONS_TITLE), what="the dialog to close")

        # Both groups show 今日; the standard rules count again.
        app.wait_for_label(lambda t: t == "今日から今日まで 0日", what="both groups on 今日")
        app.find(role="panel", name="この日から").find(name="年始2026").click()
        app.find(role="panel", name="この日まで").find(name="年末2026").click()
        app.wait_for_label(lambda t: t == "年始2026から年末2026まで 364日", what="the period message")
        app.wait_for_label(lambda t: t == "休日： 124日", what="the standard rest days")

        self.assertEqual(app.close(), 0)
        files = self.desktop.read_settings()["File"]
        self.assertEqual(files["Day"], my_day)
        self.assertEqual(files["Specialday"], special)

    def test_only_the_width_changes_and_it_is_kept(self):
        app = self.desktop.start_app()
        dialog = self.open_options(app)
        wid = self.dialog_window(app)
        wait_for(lambda: self.geometry(wid)[0] == 500, what="the default width of 500 pixels")
        _, _, height = self.geometry(wid)

        # The window manager may change the width, never the height.
        self.desktop.run(["xdotool", "windowsize", "--sync", wid, "680", str(height + 100)], check=False)
        wait_for(lambda: self.geometry(wid)[1] == 680, what="the new width")
        self.assertEqual(self.geometry(wid)[2], height)
        outer = self.geometry(wid)[0]

        dialog.find(role="push button", name="キャンセル").click()
        wait_for(lambda: not app.find_all(role="dialog", name=OPTIONS_TITLE), what="the dialog to close")
        self.assertEqual(app.close(), 0)
        self.assertEqual(self.desktop.read_settings()["Form"]["FOptWidth"], str(outer))

        app = self.desktop.start_app()
        self.open_options(app)
        wid = self.dialog_window(app)
        wait_for(lambda: self.geometry(wid)[0] == outer, what="the stored width at the next run")
        app.key("Escape")
        wait_for(lambda: not app.find_all(role="dialog", name=OPTIONS_TITLE), what="Esc to close the dialog")
        self.assertEqual(app.close(), 0)

    def outer_position(self, wid):
        """(x, y, outer width, outer height) of a framed window, frame included."""
        extents = self.desktop.run(["xprop", "-id", wid, "-notype", "_NET_FRAME_EXTENTS"])
        left, right, top, bottom = (int(n) for n in extents.split("=", 1)[1].split(","))
        info = {}
        for line in self.desktop.run(["xwininfo", "-id", wid]).splitlines():
            key, _, value = line.strip().partition(":")
            info[key] = value.strip()
        x, y = int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"])
        width, height = int(info["Width"]), int(info["Height"])
        return x - left, y - top, width + left + right, height + top + bottom

    def settled_position(self, wid):
        """outer_position once two readings 300 ms apart agree (openbox has done its framing)."""
        readings = [self.outer_position(wid)]

        def settled():
            time.sleep(0.3)
            readings.append(self.outer_position(wid))
            return readings[-1] == readings[-2]
        wait_for(settled, what="the dialog's place to settle")
        return readings[-1]

    def test_reopening_many_times_keeps_the_centre_and_the_width(self):
        # We used to reopen now and then at the top left, title bar off the screen, at double
        # width, and to store that width: it was read from the frame while openbox was still
        # framing or unframing the dialog.
        self.desktop.write_file("Quorvane.INI", "[Form]\r\nFOptWidth=560\r\n")
        screen_width, screen_height = (int(n) for n in self.desktop.screen.split("x")[:2])
        app = self.desktop.start_app()
        tabs = None
        for round_ in range(int(os.environ.get("QUORVANE_E2E_ROUNDS", "30"))):
            # The keyboard all along: F10 opens the window's menu, "o" picks "オプション...(&O)".
            wait_for(app.is_active, what=f"the main window active again, round {round_}")
            app.key("F10")
            app.open_menu()
            app.key("o")
            dialog = app.find(role="dialog", name=OPTIONS_TITLE)
            wid = self.dialog_window(app)
            x, y, width, height = self.settled_position(wid)
            self.assertEqual(width, 560, f"round {round_}")
            where = f"round {round_}: x {x}, y {y}, {width} x {height}"
            self.assertLessEqual(abs(x - (screen_width - width) // 2), 1, where)
            self.assertLessEqual(abs(y - (screen_height - height) // 2), 1, where)
            ok = dialog.find(role="push button", name="OK")
            if tabs is None:
                # The first round counts the Tab presses from the first edit to OK.
                tabs = 0
                while tabs < 20 and not wait_for_quietly(lambda: ok.focused):
                    app.key("Tab")
                    tabs += 1
            else:
                app.key(*["Tab"] * tabs)
            wait_for(lambda: ok.focused, what=f"Tab {tabs} times to reach OK")
            app.key("Return")
            wait_for(lambda: not app.find_all(role="dialog", name=OPTIONS_TITLE),
                     what="Enter on OK to close the dialog")
        self.assertEqual(app.close(), 0)
        self.assertEqual(self.desktop.read_settings()["Form"]["FOptWidth"], "560")


if __name__ == "__main__":
    main()
