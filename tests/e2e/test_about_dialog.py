"""The about dialog, opened from the window's menu: its labels, its link to the user guide and its keys."""

import os
import stat
import subprocess

from quorvane_e2e import QuorvaneTestCase, main, program_path, wait_for

TITLE = "Quorvane - このプログラムについて"
ABOUT_ITEM = "このプログラムについて(A)"  # as AT-SPI names it: the access key's "&" is left out
LINK = "使い方ガイド (User guide)"


def expected_version_text():
    """The dialog's version line as formed from the build's version (major, then the second
    number modulo 256), read from the command-line tool built beside the program."""
    tool = os.path.join(os.path.dirname(program_path()), "quorvane-count")
    version = subprocess.run([tool, "--version"], capture_output=True, text=True, check=True).stdout.split()[-1]
    numbers = [int(n) for n in version.split(".")] + [0]
    return f"Version {numbers[0]}.{numbers[1] % 256}"


class AboutDialog(QuorvaneTestCase):
    def register_viewer(self):
        """A recording program made the default for HTML in the program's own XDG folders."""
        home = self.desktop.home
        self.record = os.path.join(home, "opened")
        viewer = os.path.join(home, "viewer.sh")
        with open(viewer, "w") as f:
            f.write(f'#!/bin/sh\nprintf "%s\\n" "$1" >> "{self.record}"\n')
        os.chmod(viewer, stat.S_IRWXU)
        self.desktop.set_default_application("text/html", f"{viewer} %f", "Browser")

    def opened(self):
        try:
            with open(self.record, encoding="utf-8") as f:
                return f.read().splitlines()
        except FileNotFoundError:
            return None

    def open_about(self, app):
        app.open_window_menu().menu_item(ABOUT_ITEM).click()
        return app.find(role="dialog", name=TITLE)

    def test_opens_from_the_menu_shows_the_version_and_closes_on_its_keys(self):
        self.register_viewer()
        app = self.desktop.start_app()
        dialog = self.open_about(app)
        labels = [e.name for e in dialog.find_all(role="label")]
        self.assertIn("Quorvane - 期間内の平日・休日を数える", labels)
        self.assertIn(expected_version_text(), labels)
        self.assertIn(LINK, labels)
        self.assertTrue(any("KELMBRAT" in t for t in labels), labels)
        self.assertTrue(dialog.find(role="push button", name="OK").focused)
        folder = os.environ.get("QUORVANE_E2E_ARTIFACTS")
        if folder:
            os.makedirs(folder, exist_ok=True)
            self.desktop.screenshot(os.path.join(folder, "about-dialog.png"))

        # The link opens the user guide installed beside the program; the dialog stays.
        dialog.find(role="label", name=LINK).click()
        guide = os.path.join(os.path.dirname(program_path()), "guide.html")
        self.assertEqual(wait_for(self.opened, what="the guide to be opened"), [guide])
        self.assertIn("showing", dialog.states())

        app.key("Return")
        wait_for(lambda: not app.find_all(role="dialog", name=TITLE), what="Enter to close the dialog")
        dialog = self.open_about(app)
        app.key("Escape")
        wait_for(lambda: not app.find_all(role="dialog", name=TITLE), what="Esc to close the dialog")
        self.assertEqual(app.close(), 0)

    def test_tab_reaches_the_guide_link_and_enter_opens_the_guide(self):
        self.register_viewer()
        app = self.desktop.start_app()
        dialog = self.open_about(app)
        ok = dialog.find(role="push button", name="OK")
        wait_for(lambda: ok.focused, what="OK to have the focus")
        # We used to go from OK to OK: the link was the mouse's alone.
        app.key("Tab")
        link = dialog.find(role="label", name=LINK)
        wait_for(lambda: link.focused, what="Tab to reach the link")
        app.key("Return")
        guide = os.path.join(os.path.dirname(program_path()), "guide.html")
        self.assertEqual(wait_for(self.opened, what="the guide to be opened"), [guide])
        self.assertIn("showing", dialog.states())
        app.key("Tab")
        wait_for(lambda: ok.focused, what="Tab back to OK")
        app.key("Return")
        wait_for(lambda: not app.find_all(role="dialog", name=TITLE), what="Enter to close the dialog")
        self.assertEqual(app.close(), 0)


if __name__ == "__main__":
    main()
