"""The year window's 印刷・取り込み button: the page saved as PDF and PNG through the file dialog
(in the documents folder, under the name offered), the print dialog shown, cancelled and printed
to a file, and a company calendar (.ics) taken into Specialday.TXT and counted by the main window."""

import os
import re
import shutil
import struct
import subprocess

from quorvane_e2e import QuorvaneTestCase, _unquote_xprop, main, wait_for

HERE = os.path.dirname(os.path.abspath(__file__))
COMPANY_CALENDAR = os.path.join(HERE, "..", "data", "icalendar", "company-2027.ics")
TITLE = "Quorvane - 年間カレンダー"
PAGE_TITLE = "2027年 年間カレンダー（令和9年）"
# 2027 under the standard rules, month by month, as `quorvane-count summary 2027` gives them.
MONTHS_2027 = ["平日 19日・休日 12日", "平日 18日・休日 10日", "平日 22日・休日 9日", "平日 21日・休日 9日",
               "平日 18日・休日 13日", "平日 22日・休日 8日", "平日 21日・休日 10日", "平日 21日・休日 10日",
               "平日 20日・休日 10日", "平日 20日・休日 11日", "平日 20日・休日 10日", "平日 20日・休日 11日"]
# The period of 2027, from its first to its last day.
DAY_TXT = "今日,Today\r\n年始2027,2027/1/1\r\n年末2027,2027/12/31\r\n"
SETTINGS = ("[RGFrom]\r\nIndex=1\r\nItems=今日,年始2027\r\n"
            "[RGTo]\r\nIndex=1\r\nItems=今日,年末2027\r\n"
            "[Option]\r\nCountDayFrom=1\r\n")
# A workplace's own file as a Japanese Windows editor saves it: CP932, CR LF, comments.
SPECIALDAY = ("# 株式会社サンプルの休日（総務部 2026年12月）\r\n"
              "[Holiday of Week]\r\nSat\r\nSun\r\n\r\n"
              "[Special Holiday]\r\n12/29-1/3                 # 年末年始\r\n\r\n"
              "[Working Holiday]\r\n# 出勤日はここに書きます\r\n")


def png_size_and_dpi(path):
    """(width, height) in pixels and the dots per inch of the pHYs chunk (None without one)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise AssertionError(f"{path} is not a PNG file")
    size, dpi, at = None, None, 8
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            size = struct.unpack(">II", body[:8])
        elif kind == b"pHYs" and body[8] == 1:  # unit: the metre
            dpi = min(struct.unpack(">II", body[:8])) * 0.0254
        at += 12 + length
    return size, dpi


def pdf_text(path):
    return subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True, text=True, check=True).stdout


class YearPage(QuorvaneTestCase):
    def framed(self, app, title):
        """The X window with that title, once openbox framed it (then it has the keyboard)."""
        def found():
            ids = self.desktop.run(["xdotool", "search", "--onlyvisible", "--pid", str(app.process.pid)],
                                   check=False).split()
            for wid in ids:
                name = self.desktop.run(["xprop", "-id", wid, "-notype", "_NET_WM_NAME"], check=False)
                if "=" in name and _unquote_xprop(name.split("=", 1)[1]) == title and "=" in self.desktop.run(
                        ["xprop", "-id", wid, "_NET_FRAME_EXTENTS"], check=False):
                    return wid
            return None
        return wait_for(found, what=f"{title} framed by openbox")

    def documents_folder(self):
        """The documents folder as xdg-user-dirs names it on a Japanese desktop."""
        folder = os.path.join(self.desktop.home, "ドキュメント")
        os.makedirs(folder)
        with open(os.path.join(self.desktop.home, ".config", "user-dirs.dirs"), "w", encoding="utf-8") as f:
            f.write('XDG_DOCUMENTS_DIR="$HOME/ドキュメント"\n')
        return folder

    def start_with_year_window(self):
        self.desktop.write_file("Day.TXT", DAY_TXT)
        self.desktop.write_file("Quorvane.INI", SETTINGS)
        app = self.desktop.start_app()
        app.wait_for_label(lambda t: t == "年始2027から年末2027まで 365日", what="the period of 2027")
        app.open_window_menu().menu_item("年間カレンダー...(Y)").click()
        window = app.find(name=TITLE)
        wid = self.framed(app, TITLE)
        return app, window, wid

    def command(self, app, window, caption):
        """Picks an item of the window's 印刷・取り込み menu."""
        window.find(role="push button", name="印刷・取り込み(M)").click()
        app.open_menu().menu_item(caption).click()

    def rest_days(self, app):
        label = app.wait_for_label(lambda t: t.startswith("休日： "), what="the rest days")
        return int(label[len("休日： "):].split("日")[0])

    def test_the_page_saved_as_pdf_and_png_in_the_documents_folder(self):
        documents = self.documents_folder()
        app, window, _ = self.start_with_year_window()

        # PDF...: the dialog opens in the documents folder with the name offered; Return takes it.
        self.command(app, window, "PDF...(D)")
        dialog = app.find(role="dialog", name="年間カレンダーを PDF で保存")
        self.framed(app, "年間カレンダーを PDF で保存")
        dialog.find(role="combo box", name=documents)
        name = dialog.find(role="text", name="ファイル名(N):")
        wait_for(lambda: name.text() == "2027年 年間カレンダー.pdf", what="the name offered")
        app.key("Return")
        pdf = os.path.join(documents, "2027年 年間カレンダー.pdf")
        wait_for(lambda: os.path.exists(pdf), what="the PDF written")
        text = pdf_text(pdf)
        self.assertEqual(text.splitlines()[0].strip(), PAGE_TITLE)
        # The twelve months' figures in their order, then the year's.
        self.assertEqual(re.findall(r"平日 \d+日・休日 \d+日", text), MONTHS_2027)
        self.assertIn("年間休日 123日", text)
        self.assertIn("所定労働日数 242日", text)
        fonts = subprocess.run(["pdffonts", pdf], capture_output=True, text=True, check=True).stdout
        self.assertIn("NotoSansCJK", fonts)
        self.assertTrue(all(line.split()[-5] == "yes" for line in fonts.splitlines()[2:]), fonts)

        # PNG...: at least 150 dpi over A4 landscape (297 x 210 mm).
        self.command(app, window, "PNG...(G)")
        dialog = app.find(role="dialog", name="年間カレンダーを PNG で保存")
        self.framed(app, "年間カレンダーを PNG で保存")
        name = dialog.find(role="text", name="ファイル名(N):")
        wait_for(lambda: name.text() == "2027年 年間カレンダー.png", what="the name offered")
        app.key("Return")
        png = os.path.join(documents, "2027年 年間カレンダー.png")
        wait_for(lambda: os.path.exists(png) and os.path.getsize(png) > 0, what="the PNG written")
        (width, height), dpi = png_size_and_dpi(png)
        self.assertGreaterEqual(dpi, 150)
        self.assertGreaterEqual(width, 297 / 25.4 * 150)
        self.assertGreaterEqual(height, 210 / 25.4 * 150)
        self.assertAlmostEqual(width / height, 297 / 210, places=2)
        self.assertFalse(app.find_all(role="dialog"), "no message after a good export")
        self.assertEqual(app.close(), 0)

    def test_the_print_dialog_cancelled_and_printed_to_a_file(self):
        app, window, _ = self.start_with_year_window()
        # Ctrl+P in the year window; キャンセル prints nothing and says nothing.
        app.key("ctrl+p")
        dialog = app.find(role="dialog", name="印刷")
        self.framed(app, "印刷")
        dialog.find(role="push button", name="キャンセル").click()
        wait_for(lambda: not app.find_all(role="dialog"), what="the print dialog to close")

        # From the menu again, to a PDF file where the dialog offers it (the only printer
        # without a print server).
        self.command(app, window, "印刷...(P)")
        dialog = app.find(role="dialog", name="印刷")
        self.framed(app, "印刷")
        if dialog.find(role="combo box", name=None).name != "PDF ファイルに出力":
            dialog.find(role="push button", name="キャンセル").click()
            self.skipTest("a printer of this machine is the print dialog's choice: not printed")
        printed = os.path.join(self.desktop.home, "printed.pdf")
        field = dialog.find(role="text", name="出力ファイル名(F):")
        field.click()
        app.key("ctrl+a")
        app.type(printed)
        dialog.find(role="push button", name="印刷(P)").click()
        wait_for(lambda: os.path.exists(printed) and os.path.getsize(printed) > 0, what="the printed PDF")
        wait_for(lambda: not app.find_all(role="dialog"), what="the print dialog to close")
        # The page's own PDF: its text searches as written (日, not the radical ⽇ of the same glyph).
        text = wait_for(lambda: PAGE_TITLE in pdf_text(printed) and pdf_text(printed), what="the page printed")
        self.assertEqual(re.findall(r"平日 \d+日・休日 \d+日", text), MONTHS_2027)
        self.assertIn("年間休日 123日", text)
        self.assertEqual(app.close(), 0)

    def test_a_company_calendar_taken_in(self):
        os.makedirs(self.desktop.data_folder, exist_ok=True)
        specialday = os.path.join(self.desktop.data_folder, "Specialday.TXT")
        with open(specialday, "wb") as f:
            f.write(SPECIALDAY.encode("cp932"))
        # A name xdotool types reliably (it remaps a spare key for each character beyond the keymap).
        calendar = os.path.join(self.desktop.home, "company-2027.ics")
        shutil.copyfile(COMPANY_CALENDAR, calendar)
        app, window, wid = self.start_with_year_window()
        rest_before = self.rest_days(app)

        self.command(app, window, "取り込み...(I)")
        app.find(role="dialog", name="取り込むカレンダーファイル")
        self.framed(app, "取り込むカレンダーファイル")
        app.type(calendar)
        app.key("Return")

        # What would be added, and what not with the reason.
        dialog = app.find(role="dialog", name="Quorvane - 取り込み")
        self.framed(app, "Quorvane - 取り込み")
        app.wait_for_label(lambda t: t == "company-2027.ics から Specialday.TXT に次の 2 行を加えます。",
                           what="the summary of the lines")
        shown = dialog.find(name="加える行").text().splitlines()
        self.assertEqual(shown[:2], ["[Special Holiday] 2027/8/13-2027/8/16 # 夏季休暇",
                                     "[Working Holiday] 2027/8/21 # 棚卸し"])
        notes = "\n".join(shown[2:])
        for expected in ("全社会議", "時刻のある予定", "2027/11/3「創立記念日」", "すでに休日"):
            self.assertIn(expected, notes)
        with open(specialday, "rb") as f:
            self.assertEqual(f.read(), SPECIALDAY.encode("cp932"), "nothing written before 追加")
        dialog.find(role="push button", name="追加").click()
        wait_for(lambda: not app.find_all(role="dialog", name="Quorvane - 取り込み"), what="the dialog to close")

        # 8/13 and 8/16 rest now (8/14 and 8/15 are Saturday and Sunday), Saturday 8/21 is worked.
        wait_for(lambda: self.rest_days(app) == rest_before + 1, what="the main window's count of the new rules")
        app.wait_for_label(lambda t: t.startswith("年間休日 124日"), what="the year's figures of the new rules")
        days = window.find(role="table", name="年間カレンダーの日")
        for name in ("2027年8月13日（金） 休日 夏季休暇", "2027年8月16日（月） 休日 夏季休暇", "2027年8月21日（土） 出勤日"):
            wait_for(lambda: any(c.name.startswith(name) for c in days.children()), what=f"the day {name}")
        folder = os.environ.get("QUORVANE_E2E_ARTIFACTS")
        if folder:
            os.makedirs(folder, exist_ok=True)
            self.desktop.run(["import", "-display", self.desktop.display, "-window", wid,
                              os.path.join(folder, "year-calendar-after-import.png")])

        # The file: in CP932 with CR LF still, every comment kept, the lines in their sections;
        # the old file as the numbered backup.
        with open(os.path.join(self.desktop.data_folder, "Specialday_1.TXT"), "rb") as f:
            self.assertEqual(f.read(), SPECIALDAY.encode("cp932"))
        with open(specialday, "rb") as f:
            written = f.read().decode("cp932")
        self.assertEqual(written, SPECIALDAY
                         .replace("# 年末年始\r\n", "# 年末年始\r\n2027/8/13-2027/8/16 # 夏季休暇\r\n")
                         .replace("# 出勤日はここに書きます\r\n", "# 出勤日はここに書きます\r\n2027/8/21 # 棚卸し\r\n"))
        self.assertEqual(app.close(), 0)


if __name__ == "__main__":
    main()
