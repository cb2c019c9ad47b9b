"""Setups a careful tester builds on purpose: settings edited by hand while the window runs, an open
umask, and a link that another user planted in a folder everyone may write."""

import glob
import os
import signal
import stat

from quorvane_e2e import QuorvaneTestCase, main, wait_for


def mode_of(path):
    return stat.S_IMODE(os.lstat(path).st_mode)


class HostileSetups(QuorvaneTestCase):
    def test_hand_edits_made_while_the_window_runs_survive_its_exit(self):
        # A first run leaves a full settings file; the second is the one edited under its feet.
        self.assertEqual(self.desktop.start_app().close(), 0)
        app = self.desktop.start_app()
        with open(self.desktop.settings_path, encoding="utf-8", newline="") as f:
            text = f.read()
        text = text.replace("ShowHint=1", "ShowHint=0") + "; the user's note\r\n[Mine]\r\nKeep=this\r\n"
        with open(self.desktop.settings_path, "w", encoding="utf-8", newline="") as f:
            f.write(text)
        app.find(role="check box", name="開始日を日数に含める").click()
        wait_for(lambda: app.find(role="check box", name="開始日を日数に含める").checked,
                 what="the check box to be checked")
        self.assertEqual(app.close(), 0)
        settings = self.desktop.read_settings()
        self.assertEqual(settings["Option"]["CountDayFrom"], "1")  # the window's change
        self.assertEqual(settings["Option"]["ShowHint"], "0")  # the hand edit, which the window did not touch
        self.assertEqual(settings["Mine"], {"Keep": "this"})
        with open(self.desktop.settings_path, "rb") as f:
            self.assertIn("; the user's note\r\n".encode(), f.read())

    def test_under_an_open_umask_the_files_are_the_users_alone(self):
        previous = os.umask(0)
        try:
            app = self.desktop.start_app()
        finally:
            os.umask(previous)
        self.assertEqual(app.close(), 0)
        folder = self.desktop.data_folder
        self.assertEqual(oct(mode_of(folder)), oct(0o700))
        for name in ("Day.TXT", "Holiday.TXT", "Specialday.TXT", "Syunbun.TXT", "Syuubun.TXT"):
            with self.subTest(name=name):
                self.assertEqual(oct(mode_of(os.path.join(folder, name))), oct(0o600))
        # The settings file in its configuration folder, as private.
        self.assertEqual(oct(mode_of(os.path.dirname(self.desktop.settings_path))), oct(0o700))
        self.assertEqual(oct(mode_of(self.desktop.settings_path)), oct(0o600))

    def test_a_link_planted_in_a_folder_everyone_may_write_is_never_read_or_written_through(self):
        # The settings file's folder as an open umask used to leave it, with the settings file
        # replaced by a link to another user's file. The link is refused when the settings are
        # read (as it is when they are written), the window starts with the defaults, and the
        # file behind the link is never written.
        self.assertEqual(self.desktop.start_app().close(), 0)
        victim = os.path.join(self.desktop.home, "victim.txt")
        with open(victim, "w") as f:
            f.write("secret\n")
        os.chmod(victim, 0o600)
        os.chmod(os.path.dirname(self.desktop.settings_path), 0o777)
        os.remove(self.desktop.settings_path)
        os.symlink(victim, self.desktop.settings_path)
        app = self.desktop.start_app(wait=False)
        box = app.find(role="alert")
        text = " ".join(e.name for e in box.find_all(role="label"))
        self.assertIn(f"ファイル \"{self.desktop.settings_path}\" を開けません。", text)
        self.assertIn("ほかのユーザーも書き込めるフォルダーにあるリンクです。", text)
        box.find(role="push button").click()
        app.wait_until_shown()
        self.assertEqual(app.close(), 0)
        with open(victim) as f:
            self.assertEqual(f.read(), "secret\n")
        self.assertTrue(os.path.islink(self.desktop.settings_path))

    def test_a_running_copy_that_does_not_answer_is_named_and_the_later_start_fails(self):
        # A later start used to end after a second with code 0 and neither a window nor a word
        # whenever the running copy did not take its request: stopped, busy or hung, or with its
        # socket gone. It now says so, with the copy's process id and what to do, and fails.
        for case in ("its socket gone", "stopped"):
            with self.subTest(case=case):
                running = self.desktop.start_app()
                locks = glob.glob(os.path.join(self.desktop.home, "runtime", "quorvane", "KELMBRAT-Quorvane-*.lock"))
                self.assertEqual(len(locks), 1)  # the lock in the runtime folder, naming the socket
                with open(locks[0]) as f:
                    socket_path = f.readline().strip()
                if case == "stopped":
                    os.kill(running.process.pid, signal.SIGSTOP)
                else:
                    os.remove(socket_path)
                try:
                    later = self.desktop.start_app(wait=False)
                    box = later.find(role="alert")
                    text = " ".join(e.name for e in box.find_all(role="label"))
                    self.assertIn("応答しません", text)
                    self.assertIn(f"(kill {running.process.pid})", text)
                    self.assertEqual("停止しています" in text, case == "stopped")
                    box.find(role="push button").click()
                    self.assertEqual(later.process.wait(timeout=10), 1)
                finally:
                    os.kill(running.process.pid, signal.SIGCONT)
                self.assertEqual(running.close(), 0)


if __name__ == "__main__":
    main()
