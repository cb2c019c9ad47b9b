"""The window under a real Wayland compositor: sway with its headless back end, read back through
the compositor's own tree (swaymsg) and the accessibility tree (AT-SPI), driven by AT-SPI actions
and the compositor's commands. sway refuses to run as root: run as root, this flow
runs itself again as the unprivileged user quorvane-e2e (created when missing)."""

import configparser
import glob
import json
import os
import pwd
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

from quorvane_e2e import TITLE, App, E2EError, japanese_locale_folder, popups, program_path, wait_for
from wayland_activation import request_token
from wayland_pointer import VirtualPointer

USER = "quorvane-e2e"
APP_ID = "com.kelmbrat.Quorvane"
DAY_TXT = "今日,Today\r\n年始2026,2026/1/1\r\n年末2026,2026/12/31\r\n"
SETTINGS = "[RGFrom]\r\nIndex=0\r\nItems=今日,年始2026\r\n[RGTo]\r\nIndex=0\r\nItems=今日,年末2026\r\n"
TOOLS = ["sway", "swaymsg", "grim", "dbus-daemon", "runuser"]
QT_WAYLAND_PLUGIN = "/usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqwayland-generic.so"


def missing_tools():
    missing = [tool for tool in TOOLS if shutil.which(tool) is None]
    if not glob.glob(os.path.dirname(QT_WAYLAND_PLUGIN) + "/libqwayland-*.so"):
        missing.append("qt6-wayland")
    return missing


class WaylandDesktop:
    """sway on a headless output of 1280 x 800, with its own D-Bus session and AT-SPI registry."""

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="quorvane-wayland-")
        self.processes = []
        runtime = os.path.join(self.dir, "runtime")
        os.makedirs(runtime, mode=0o700)
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": self.dir,
            "XDG_RUNTIME_DIR": runtime,
            "XDG_CONFIG_HOME": os.path.join(self.dir, "config"),
            "LANG": "ja_JP.UTF-8",
            "LC_ALL": "ja_JP.UTF-8",
            "TZ": "Asia/Tokyo",
            "WLR_BACKENDS": "headless",
            "WLR_LIBINPUT_NO_DEVICES": "1",
            "WLR_RENDERER": "pixman",
        }
        for key in ("ASAN_OPTIONS", "UBSAN_OPTIONS"):
            if key in os.environ:
                self.env[key] = os.environ[key]
        self.env["LOCPATH"] = japanese_locale_folder(self.dir)
        bus = self._spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                          stdout=subprocess.PIPE, text=True)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
        self._spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        self._spawn(["/usr/libexec/at-spi2-registryd"])
        config = os.path.join(self.dir, "sway.conf")
        with open(config, "w") as f:
            # Windows float, so that each keeps the size it asks for. A window that presents a
            # valid activation token takes the focus, as on GNOME and KDE (sway's default only
            # marks it urgent).
            f.write("output HEADLESS-1 resolution 1280x800\n"
                    "for_window [app_id=\".*\"] floating enable\n"
                    "focus_on_window_activation focus\n")
        self.log = os.path.join(self.dir, "sway.log")
        with open(self.log, "w") as log:
            self.sway = self._spawn(["sway", "--config", config], stdout=log, stderr=subprocess.STDOUT)
        self.env["SWAYSOCK"] = wait_for(lambda: (glob.glob(os.path.join(runtime, "sway-ipc.*.sock")) or [None])[0],
                                        what="sway's IPC socket")
        self.env["WAYLAND_DISPLAY"] = os.path.basename(wait_for(
            lambda: ([p for p in glob.glob(os.path.join(runtime, "wayland-*")) if not p.endswith(".lock")]
                     or [None])[0], what="sway's Wayland socket"))
        # pyatspi reads the bus from the environment when it first connects.
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = self.env["DBUS_SESSION_BUS_ADDRESS"]
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)
        self.home = None
        self.apps = []

    def _spawn(self, argv, **kwargs):
        kwargs.setdefault("stdout", subprocess.DEVNULL)
        kwargs.setdefault("stderr", subprocess.DEVNULL)
        process = subprocess.Popen(argv, env=kwargs.pop("env", self.env), start_new_session=True, **kwargs)
        self.processes.append(process)
        return process

    def run(self, argv, check=True):
        result = subprocess.run(argv, env=self.env, capture_output=True, text=True, timeout=60)
        if check and result.returncode != 0:
            raise E2EError(f"{' '.join(argv)} failed ({result.returncode}): {result.stderr.strip()}")
        return result.stdout

    def new_home(self):
        self.home = tempfile.mkdtemp(prefix="home-", dir=self.dir)
        return self.home

    @property
    def data_folder(self):
        return os.path.join(self.home, ".local", "share", "KELMBRAT", "Quorvane")

    def write_file(self, name, text):
        os.makedirs(self.data_folder, exist_ok=True)
        with open(os.path.join(self.data_folder, name), "w", encoding="utf-8", newline="") as f:
            f.write(text)

    def read_settings(self):
        parser = configparser.ConfigParser(interpolation=None)
        parser.optionxform = str
        with open(os.path.join(self.home, ".config", "quorvane", "Quorvane.INI"), encoding="utf-8-sig") as f:
            parser.read_string(f.read())
        return parser

    def start_app(self, home=None, activation_token=None):
        """Starts the program with self.home (or home) as its home; activation_token is handed over
        in XDG_ACTIVATION_TOKEN, as a launcher does."""
        home = home or self.home
        env = dict(self.env)
        env.pop("SWAYSOCK")
        if activation_token:
            env["XDG_ACTIVATION_TOKEN"] = activation_token
        env.update({
            "HOME": home,
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
            "XDG_CACHE_HOME": os.path.join(home, ".cache"),
            "QT_QPA_PLATFORM": "wayland",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_ACCESSIBILITY": "1",
            "ASAN_OPTIONS": ":".join(filter(None, [self.env.get("ASAN_OPTIONS"), "detect_leaks=0"])),
        })
        log = open(os.path.join(self.dir, f"quorvane-{len(self.processes)}.log"), "w")
        process = self._spawn([program_path()], env=env, stdout=log, stderr=subprocess.STDOUT)
        log.close()
        app = App(self, process, log.name)
        self.apps.append(app)
        return app

    # -- the compositor's view
    def windows(self):
        """sway's windows of the program, as nodes of swaymsg -t get_tree."""
        found = []

        def visit(node):
            if node.get("app_id") == APP_ID:
                found.append(node)
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                visit(child)

        visit(json.loads(self.run(["swaymsg", "-t", "get_tree"])))
        return found

    def window(self, pid=None):
        """The one window of the program (of the copy with that pid), once sway shows it with its
        title."""
        def shown():
            windows = [w for w in self.windows() if pid is None or w.get("pid") == pid]
            return windows[0] if len(windows) == 1 and windows[0].get("name") == TITLE else None
        return wait_for(shown, what="the window in sway's tree with its title")

    def focused(self, app):
        """Whether sway has given the keyboard focus to the window of that copy."""
        return self.window(app.process.pid).get("focused") is True

    def screenshot(self, path):
        self.run(["grim", path])
        return path

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
                try:
                    process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    os.killpg(process.pid, signal.SIGKILL)
                    process.wait()
        shutil.rmtree(self.dir, ignore_errors=True)


def window_active(app):
    """Whether the program's window says it is the active window (its accessible's state: what
    the compositor's activation told the program)."""
    import pyatspi
    return app.main_window().acc.getState().contains(pyatspi.STATE_ACTIVE)


def press(element):
    """Presses a control through its accessible action, as a screen reader's user does."""
    action = element.acc.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    for wanted in ("Press", "press", "click", "Toggle"):
        if wanted in names:
            action.doAction(names.index(wanted))
            return
    raise E2EError(f"{element} offers no press action: {names}")


class WaylandSmoke(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desktop = WaylandDesktop()

    @classmethod
    def tearDownClass(cls):
        cls.desktop.close()

    def tearDown(self):
        folder = os.environ.get("QUORVANE_E2E_ARTIFACTS")
        result = getattr(getattr(self, "_outcome", None), "result", None)
        failed = result is not None and any(t is self for t, _ in result.failures + result.errors)
        if failed and folder:
            os.makedirs(folder, exist_ok=True)
            try:
                self.desktop.screenshot(os.path.join(folder, self.id() + ".png"))
            except Exception:
                pass
            for i, app in enumerate(self.desktop.apps):
                shutil.copy(app.log_path, os.path.join(folder, f"{self.id()}-{i}.log"))
            shutil.copy(self.desktop.log, os.path.join(folder, self.id() + "-sway.log"))
        for app in self.desktop.apps:
            if app.process.poll() is None:
                os.killpg(app.process.pid, signal.SIGKILL)
                app.process.wait()
        self.desktop.apps.clear()

    def close(self, app):
        """Closes the window as its title bar's close button does (sway's kill: the toplevel's
        close request); returns the exit code."""
        self.desktop.run(["swaymsg", f"[app_id=\"{APP_ID}\"]", "kill"])
        wait_for(lambda: app.process.poll() is not None, what="the program to end after the close request")
        return app.process.returncode

    def test_window_counts_second_start_and_size(self):
        desktop = self.desktop
        desktop.new_home()
        desktop.write_file("Day.TXT", DAY_TXT)
        desktop.write_file("Quorvane.INI", SETTINGS)
        app = desktop.start_app()

        # The exact title, and the desktop id as the app id.
        window = desktop.window()
        self.assertEqual(window["name"], TITLE)
        self.assertEqual(window["app_id"], APP_ID)

        # A named-date click through AT-SPI; the counts read back the same way.
        app.wait_for_label(lambda t: t == "今日から今日まで 0日", what="the period message")
        press(app.find(role="panel", name="この日から").find(role="radio button", name="年始2026"))
        press(app.find(role="panel", name="この日まで").find(role="radio button", name="年末2026"))
        app.wait_for_label(lambda t: t == "年始2026から年末2026まで 364日", what="the period message")
        app.wait_for_label(lambda t: t == "平日： 240日", what="the working days")
        app.wait_for_label(lambda t: t == "休日： 124日", what="the rest days")
        folder = os.environ.get("QUORVANE_E2E_ARTIFACTS")
        if folder:
            os.makedirs(folder, exist_ok=True)
            desktop.screenshot(os.path.join(folder, "wayland-window.png"))

        # Another window takes the focus: a copy of the program with its own data folder.
        app_home = desktop.home
        other = desktop.start_app(home=tempfile.mkdtemp(prefix="home-", dir=desktop.dir))
        wait_for(lambda: desktop.focused(other), what="the other window to take the focus")
        self.assertFalse(desktop.focused(app))
        desktop.run(["swaymsg", f"[pid={other.process.pid}]", "move", "position", "20", "20"])
        wait_for(lambda: not window_active(app), what="the first window to know it lost the focus")

        # A second start, launched as a launcher launches (with an activation token), opens no
        # other window: it hands the token over to the first copy, which comes forward, and ends.
        second = desktop.start_app(home=app_home, activation_token=request_token(desktop.env, APP_ID))
        wait_for(lambda: second.process.poll() is not None, what="the second start to end")
        self.assertEqual(second.process.returncode, 0)
        wait_for(lambda: desktop.focused(app), what="the first window to come forward with the focus")
        wait_for(lambda: window_active(app), what="the first window to know it has the focus")
        self.assertFalse(window_active(other))
        if folder:
            # sway 1.7 draws the title bars anew only at its next change after an activation:
            # setting the border it already has is one.
            desktop.run(["swaymsg", f"[pid={app.process.pid}]", "border", "normal"])
            desktop.screenshot(os.path.join(folder, "wayland-second-start.png"))
        self.assertEqual([w["pid"] for w in desktop.windows()].count(app.process.pid), 1)
        self.assertEqual(len(desktop.windows()), 2)
        os.killpg(other.process.pid, signal.SIGKILL)
        other.process.wait()
        wait_for(lambda: len(desktop.windows()) == 1, what="the other window to go")

        # The size the user gave the window is there again at the next start (its place is the
        # compositor's on Wayland).
        def size():
            geometry = desktop.window()["window_rect"]  # the content, without sway's border and title
            return geometry["width"], geometry["height"]

        desktop.run(["swaymsg", f"[app_id=\"{APP_ID}\"]", "resize", "set", "500", "400"])
        given = wait_for(lambda: size() if size() != (340, 340) else None, what="the window to take the new size")
        self.assertGreater(given[0], 400)
        self.assertEqual(self.close(app), 0)
        form = desktop.read_settings()["Form"]
        self.assertEqual((int(form["Width"]), int(form["Height"])), given)

        app = desktop.start_app()
        desktop.window()
        self.assertEqual(wait_for(lambda: size() if size() == given else None, what=f"the size {given} again"), given)
        self.assertEqual(self.close(app), 0)

    def content_origin(self, pid):
        """Where the program's surface lies on sway's output: its container less sway's border and title."""
        node = self.desktop.window(pid)
        return node["rect"]["x"] + node["window_rect"]["x"], node["rect"]["y"] + node["window_rect"]["y"]

    def test_the_menu_opens_as_a_popup_at_its_button_and_a_start_without_token_opens_nothing(self):
        # Real pointer events: sway's headless seat has no pointer of its own, a virtual one
        # (wayland_pointer.py) gives the seat one whose events reach the program as a mouse's do.
        import pyatspi
        desktop = self.desktop
        desktop.new_home()
        app = desktop.start_app()
        desktop.window(app.process.pid)
        app.wait_for_label(lambda t: t == "今日から今日まで 0日", what="the period message")
        button = app.find(role="push button", name="メニュー")
        inside = button.acc.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
        ox, oy = self.content_origin(app.process.pid)
        x, y = ox + inside.x + inside.width // 2, oy + inside.y + inside.height // 2
        pointer = VirtualPointer(os.path.join(desktop.env["XDG_RUNTIME_DIR"], desktop.env["WAYLAND_DISPLAY"]),
                                 1280, 800)
        self.addCleanup(pointer.close)
        # The seat gains its pointer with the device and clients bind it a moment later: a click
        # that came too early is given again.
        for _ in range(5):
            pointer.click(x, y)
            try:
                wait_for(lambda: popups().showing(), timeout=3, what="the menu")
                break
            except E2EError:
                continue
        menu = app.open_menu()
        self.assertEqual(menu.name, "システムメニュー")
        # A popup of the window at its button (one report saw a window of its own in the middle of
        # the screen): sway's tree still holds one window, and the menu stands under the button.
        self.assertEqual(len(desktop.windows()), 1)
        placed = menu.acc.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
        self.assertEqual((placed.x, placed.y), (inside.x, inside.y + inside.height))
        folder = os.environ.get("QUORVANE_E2E_ARTIFACTS")
        if folder:
            os.makedirs(folder, exist_ok=True)
            desktop.screenshot(os.path.join(folder, "wayland-menu.png"))
        pointer.click(5, 5)  # on the empty desktop, outside the window and its menu
        wait_for(app.no_menu_open, what="a click outside to close the menu")

        # Another window takes the focus; then a second start without an activation token.
        app_home = desktop.home
        other = desktop.start_app(home=tempfile.mkdtemp(prefix="home-", dir=desktop.dir))
        wait_for(lambda: desktop.focused(other), what="the other window to take the focus")
        second = desktop.start_app(home=app_home)
        wait_for(lambda: second.process.poll() is not None, what="the second start to end")
        self.assertEqual(second.process.returncode, 0)
        # sway 1.7 (wlroots 0.15) neither focuses nor marks urgent the first window then: the
        # token the first copy asks for itself carries no recent input serial of the seat, and
        # the compositor grants it nothing. No second window opens either way.
        time.sleep(1)
        node = desktop.window(app.process.pid)
        print(f"sway after a start without a token: urgent={node.get('urgent')} focused={node.get('focused')}",
              file=sys.stderr)
        self.assertEqual([w["pid"] for w in desktop.windows()].count(app.process.pid), 1)
        os.killpg(other.process.pid, signal.SIGKILL)
        other.process.wait()
        wait_for(lambda: len(desktop.windows()) == 1, what="the other window to go")
        self.assertEqual(self.close(app), 0)

    def test_year_calendar_opens_and_a_day_pressed_is_counted(self):
        """The year window as a second window of the program under Wayland, a day chosen through
        its accessible action and counted by the main window."""
        desktop = self.desktop
        desktop.new_home()
        desktop.write_file("Day.TXT", "今日,Today\r\n八月初,2027/8/1\r\n八月末,2027/8/31\r\n")
        desktop.write_file("Quorvane.INI", "[RGFrom]\r\nIndex=1\r\nItems=今日,八月初\r\n"
                                           "[RGTo]\r\nIndex=1\r\nItems=今日,八月末\r\n[Option]\r\nCountDayFrom=1\r\n")
        app = desktop.start_app()
        desktop.window()
        app.wait_for_label(lambda t: t == "八月初から八月末まで 31日", what="the period of August 2027")
        rest = app.wait_for_label(lambda t: t.startswith("休日： "), what="the rest days")

        press(app.find(role="push button", name="メニュー"))
        press(app.find(role="menu item", name="年間カレンダー...(Y)"))
        year = wait_for(lambda: next((w for w in desktop.windows() if w.get("name") == "Quorvane - 年間カレンダー"),
                                     None), what="the year window in sway's tree")
        self.assertEqual(year["pid"], app.process.pid)
        days = app.find(role="table", name="年間カレンダーの日")
        wait_for(lambda: len(days.children()) == 365, what="the days of 2027")
        cell = next(c for c in days.children() if c.name == "2027年8月13日（金） 平日")
        press(cell)
        dialog = app.find(role="dialog", name="Quorvane - 休日の名前")
        press(dialog.find(role="push button", name="休日にする"))
        more = f"休日： {int(rest[len('休日： '):].split('日')[0]) + 1}日"
        app.wait_for_label(lambda t: t == more, what="one rest day more in the main window")
        wait_for(lambda: any(c.name == "2027年8月13日（金） 休日" for c in days.children()),
                 what="the day named a rest day")
        folder = os.environ.get("QUORVANE_E2E_ARTIFACTS")
        if folder:
            os.makedirs(folder, exist_ok=True)
            desktop.screenshot(os.path.join(folder, "wayland-year-calendar.png"))
        self.assertEqual(self.close(app), 0)


def run_as_unprivileged_user():
    """sway refuses root: creates the user when missing and runs this flow again as that user."""
    try:
        user = pwd.getpwnam(USER)
    except KeyError:
        subprocess.run(["useradd", "--create-home", "--shell", "/usr/sbin/nologin", USER], check=True)
        user = pwd.getpwnam(USER)
    env = {key: os.environ[key] for key in ("PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS", "QUORVANE_E2E_TIMEOUT", "CI")
           if key in os.environ}
    env["QUORVANE_BIN"] = program_path()
    env["HOME"] = user.pw_dir
    env["PYTHONDONTWRITEBYTECODE"] = "1"
    artifacts = os.environ.get("QUORVANE_E2E_ARTIFACTS")
    if artifacts:
        # The user's own folder inside the artifacts, readable by root afterwards.
        folder = os.path.join(artifacts, "wayland")
        os.makedirs(folder, exist_ok=True)
        os.chown(folder, user.pw_uid, user.pw_gid)
        env["QUORVANE_E2E_ARTIFACTS"] = folder
    argv = ["runuser", "-u", USER, "--", "env", "-i"] + [f"{k}={v}" for k, v in env.items()] + \
           [sys.executable, "-W", "ignore", os.path.abspath(__file__)] + sys.argv[1:]
    # The build tree must be readable by the user: the program and this folder.
    for path, test in ((program_path(), "-x"), (os.path.abspath(__file__), "-r")):
        if subprocess.run(["runuser", "-u", USER, "--", "test", test, path]).returncode != 0:
            print(f"FAIL: {USER} cannot use {path}: the folders above it must be open to other users")
            return 1
    return subprocess.run(argv, cwd="/").returncode


if __name__ == "__main__":
    missing = missing_tools()
    if missing:
        message = "the Wayland flow needs " + ", ".join(missing) + " (scripts/deps.sh e2e installs them)"
        if os.environ.get("CI"):
            print("FAIL: " + message)
            sys.exit(1)
        print("SKIPPED: " + message)
        sys.exit(77)  # CTest's skip code for these flows: shown as skipped, never as passed
    if os.geteuid() == 0:
        sys.exit(run_as_unprivileged_user())
    unittest.main(verbosity=2)
