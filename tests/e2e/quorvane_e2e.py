"""Driver for end-to-end tests of the real quorvane binary.

A `Desktop` is a private X session: Xvfb on a display number it picks itself,
the openbox window manager, a private D-Bus session with the AT-SPI registry,
and a temporary HOME with its own XDG folders. `Desktop.start_app()` starts the
program there with accessibility on, Japanese locale and Tokyo time; the
returned `App` finds controls in the accessibility tree, clicks them with real
X input (xdotool) and reads them back.

Every helper that waits polls with a timeout (`wait_for`); nothing sleeps for
a fixed time where a condition can be polled. Everything started here runs in
its own process group and is killed on `Desktop.close()`, also when a test
fails. Use it as a context manager or through `QuorvaneTestCase`.
"""

import atexit
import os
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

# Generous: two busy cores shared with other builds, sanitizer-instrumented binary.
DEFAULT_TIMEOUT = float(os.environ.get("QUORVANE_E2E_TIMEOUT", "60"))

TITLE = "Quorvane - 期間内の平日・休日を数える"

# A point of the main window's client area that no control covers: left of the controls.
BACKGROUND = (5, 130)


class E2EError(AssertionError):
    pass


def wait_for(condition, timeout=DEFAULT_TIMEOUT, interval=0.1, what="condition"):
    """Polls condition() until it returns a truthy value; returns that value."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = condition()
            if value:
                return value
        except Exception as error:  # the tree changes under us while the program works
            last_error = error
        if _popups is not None:
            _popups.pump()
        if time.monotonic() > deadline:
            detail = f" (last error: {last_error!r})" if last_error else ""
            raise E2EError(f"timed out after {timeout:.0f} s waiting for {what}{detail}")
        time.sleep(interval)


def program_path():
    path = os.environ.get("QUORVANE_BIN")
    if not path:
        here = os.path.dirname(os.path.abspath(__file__))
        path = os.path.join(here, "..", "..", "build-test", "bin", "quorvane")
    if not os.access(path, os.X_OK):
        raise E2EError(f"program not found: {path} (set QUORVANE_BIN)")
    return os.path.abspath(path)


def japanese_locale_folder(into):
    """A folder for LOCPATH that holds ja_JP.UTF-8, compiled there with localedef from Debian's
    `locales` sources (about half a second): the flows then run the program, xprop, xdotool and the
    C library in the users' locale whether or not the machine has it generated, and the machine's
    own locales are left alone."""
    folder = os.path.join(into, "locales")
    os.makedirs(folder, exist_ok=True)
    result = subprocess.run(["localedef", "-i", "ja_JP", "-f", "UTF-8", os.path.join(folder, "ja_JP.UTF-8")],
                            capture_output=True, text=True, timeout=DEFAULT_TIMEOUT)
    if not os.path.isfile(os.path.join(folder, "ja_JP.UTF-8", "LC_CTYPE")):
        raise E2EError("ja_JP.UTF-8 could not be made (install Debian's locales: scripts/deps.sh e2e): "
                       + (result.stderr.strip() or result.stdout.strip()))
    return folder


class Desktop:
    """A private X11 desktop with openbox, D-Bus and AT-SPI, and a temporary HOME.

    japanese_locale: True runs everything on it in ja_JP.UTF-8 as the users' desktops have it;
    False with LANG still ja_JP.UTF-8 but no such locale for the C library (LOCPATH an empty
    folder, which also hides a locale the machine has generated), as on a fresh machine."""

    def __init__(self, screen="1280x800x24", japanese_locale=True):
        self.screen = screen
        self.japanese_locale = japanese_locale
        self.processes = []
        self.apps = []
        self.session_dir = tempfile.mkdtemp(prefix="quorvane-e2e-session-")
        self.home = None
        self.env = None
        self.display = None
        self.new_home()

    def new_home(self):
        """Gives the next program starts a fresh, empty HOME (the desktop itself stays)."""
        self.stop_apps()
        if self.home:
            shutil.rmtree(self.home, ignore_errors=True)
        self.home = tempfile.mkdtemp(prefix="quorvane-e2e-home-")
        for folder in self.home_env().values():
            if folder.startswith(self.home):
                os.makedirs(folder, mode=0o700, exist_ok=True)
        return self.home

    def home_env(self):
        return {
            "HOME": self.home,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_DATA_HOME": os.path.join(self.home, ".local", "share"),
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            "XDG_RUNTIME_DIR": os.path.join(self.home, "runtime"),
        }

    # -- paths inside the temporary HOME
    @property
    def data_folder(self):
        return os.path.join(self.home, ".local", "share", "KELMBRAT", "Quorvane")

    @property
    def settings_path(self):
        return os.path.join(self.data_folder, "Quorvane.INI")

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def _spawn(self, argv, env=None, **kwargs):
        process = subprocess.Popen(argv, env=env or self.env, start_new_session=True, **kwargs)
        self.processes.append(process)
        return process

    def start(self):
        # The desktop's own programs get a HOME of their own, apart from the program's.
        session = self.session_dir
        env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": session,
            "XDG_CONFIG_HOME": os.path.join(session, "config"),
            "XDG_DATA_HOME": os.path.join(session, "data"),
            "XDG_CACHE_HOME": os.path.join(session, "cache"),
            "XDG_RUNTIME_DIR": os.path.join(session, "runtime"),
            "LANG": "ja_JP.UTF-8",
            "LC_ALL": "ja_JP.UTF-8",
            "TZ": "Asia/Tokyo",
        }
        for folder in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"):
            os.makedirs(env[folder], mode=0o700, exist_ok=True)
        if self.japanese_locale:
            env["LOCPATH"] = japanese_locale_folder(session)
        else:
            env["LOCPATH"] = os.path.join(session, "no-locales")
            os.makedirs(env["LOCPATH"], exist_ok=True)
        for key in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
            if key in os.environ:
                env[key] = os.environ[key]

        # Xvfb picks a free display and tells us its number: never a fixed one.
        read_fd, write_fd = os.pipe()
        self._spawn(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", self.screen, "-nolisten", "tcp",
                     "-noreset"], env=env, pass_fds=(write_fd,), stdout=subprocess.DEVNULL,
                    stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise E2EError("Xvfb did not start")
        self.display = ":" + number
        env["DISPLAY"] = self.display

        # A private session bus; its address is the first line it prints.
        bus = self._spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1"], env=env,
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        address = bus.stdout.readline().strip()
        if not address:
            raise E2EError("dbus-daemon did not start")
        env["DBUS_SESSION_BUS_ADDRESS"] = address
        self.env = env

        self._spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self._spawn(["/usr/libexec/at-spi2-registryd"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self._spawn(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(self._window_manager_running, what="openbox to manage the screen")

        # pyatspi reads the bus from the environment when it first connects.
        os.environ.update({k: env[k] for k in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS")})
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)

    def _window_manager_running(self):
        out = self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False)
        return "window id" in out

    def run(self, argv, check=True):
        """Runs a command on this desktop; returns its standard output."""
        result = subprocess.run(argv, env=self.env, capture_output=True, text=True, timeout=DEFAULT_TIMEOUT)
        if check and result.returncode != 0:
            raise E2EError(f"{' '.join(argv)} failed ({result.returncode}): {result.stderr.strip()}")
        return result.stdout

    def start_app(self, *args, extra_env=None, wait=True):
        """Starts quorvane with the current HOME and waits until its main window is framed and accessible
        (wait=False: returns at once, e.g. to answer a message box shown before the window; call
        app.wait_until_shown() afterwards)."""
        env = dict(self.env)
        env.update(self.home_env())
        # Qt's accessibility bridge, switched on only for these runs, now and then leaks a few
        # bytes inside libQt6Gui at exit; the leak check of our own code is the widget tests'.
        # Every other sanitizer check stays on.
        env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), "detect_leaks=0"]))
        env.update({
            "QT_QPA_PLATFORM": "xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_ACCESSIBILITY": "1",
        })
        env.update(extra_env or {})
        log = open(os.path.join(self.session_dir, f"quorvane-{len(self.processes)}.log"), "w")
        process = self._spawn([program_path(), *args], env=env, stdout=log, stderr=subprocess.STDOUT)
        log.close()
        app = App(self, process, log.name)
        self.apps.append(app)
        if wait:
            app.wait_until_shown()
        return app

    def stop_apps(self):
        """Kills every program start that is still running."""
        for app in self.apps:
            if app.process.poll() is None:
                try:
                    os.killpg(app.process.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                app.process.wait()
        self.apps.clear()

    def screenshot(self, path):
        """Writes a PNG of the whole screen."""
        self.run(["import", "-display", self.display, "-window", "root", path])
        return path

    def write_file(self, relative_to_data, text, encoding="utf-8"):
        path = os.path.join(self.data_folder, relative_to_data)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding=encoding, newline="") as f:
            f.write(text)
        return path

    def set_default_application(self, mime_type, exec_line, name):
        """Makes a program the default for mime_type in the program's own XDG folders, as a user's
        mimeapps.list does; exec_line is the desktop entry's Exec value (with %f for the file)."""
        applications = os.path.join(self.home, ".local", "share", "applications")
        os.makedirs(applications, exist_ok=True)
        entry = "quorvane-e2e-" + name.lower().replace(" ", "-") + ".desktop"
        with open(os.path.join(applications, entry), "w") as f:
            f.write(f"[Desktop Entry]\nType=Application\nName={name}\n"
                    f"Exec={exec_line}\nMimeType={mime_type};\nNoDisplay=true\n")
        config = os.path.join(self.home, ".config")
        os.makedirs(config, exist_ok=True)
        with open(os.path.join(config, "mimeapps.list"), "w") as f:
            f.write(f"[Default Applications]\n{mime_type}={entry}\n")

    def read_settings(self):
        """Quorvane.INI as {section: {key: value}}."""
        sections = {}
        current = None
        with open(self.settings_path, encoding="utf-8-sig") as f:
            for line in f.read().splitlines():
                if line.startswith("[") and line.endswith("]"):
                    current = sections.setdefault(line[1:-1], {})
                elif "=" in line and current is not None:
                    key, value = line.split("=", 1)
                    current[key] = value
        return sections

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for process in reversed(self.processes):
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                try:
                    os.killpg(process.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                process.wait()
            if process.stdout:
                process.stdout.close()
        self.processes.clear()
        self.apps.clear()
        for folder in (self.home, self.session_dir):
            if folder:
                shutil.rmtree(folder, ignore_errors=True)


def _atspi():
    import pyatspi  # imported late: it must see the private desktop's bus
    return pyatspi


class _Popups:
    """Popup menus as the accessibility events announce them.

    Qt leaves popup windows out of the application's children, as screen readers
    meet menus through events; the popups that said they are showing are kept here.
    """

    def __init__(self):
        self.menus = []
        pyatspi = _atspi()
        pyatspi.Registry.registerEventListener(self._on_event, "object:state-changed:showing")

    def _on_event(self, event):
        try:
            if event.source.getRoleName() in ("popup menu", "menu") and event.detail1:
                self.menus.append(event.source)
        except Exception:
            pass

    @staticmethod
    def pump():
        """Delivers the events that have arrived."""
        from gi.repository import GLib
        context = GLib.MainContext.default()
        while context.pending():
            context.iteration(False)

    def showing(self):
        """The popups still showing, the most recently opened first."""
        self.pump()
        pyatspi = _atspi()
        alive = []
        for menu in self.menus:
            try:
                if menu.getState().contains(pyatspi.STATE_SHOWING) and menu.childCount > 0:
                    alive.append(menu)
            except Exception:
                continue
        self.menus = [m for m in self.menus if m in alive]
        return list(reversed(alive))


_popups = None


def popups():
    global _popups
    if _popups is None:
        _popups = _Popups()
    return _popups


class Element:
    """One accessible object with the few operations tests need."""

    def __init__(self, app, accessible):
        self.app = app
        self.acc = accessible

    @property
    def name(self):
        return self.acc.name

    @property
    def role(self):
        return self.acc.getRoleName()

    def states(self):
        pyatspi = _atspi()
        state_set = self.acc.getState()
        return {pyatspi.stateToString(s) for s in state_set.getStates()}

    @property
    def checked(self):
        return "checked" in self.states()

    @property
    def enabled(self):
        return "enabled" in self.states() or "sensitive" in self.states()

    @property
    def focused(self):
        return "focused" in self.states()

    def children(self):
        return [Element(self.app, c) for c in self.acc if c is not None]

    def extents(self):
        """(x, y, width, height) on the screen; (0, 0, 0, 0) for an object without a place."""
        pyatspi = _atspi()
        try:
            component = self.acc.queryComponent()
        except NotImplementedError:
            return 0, 0, 0, 0
        e = component.getExtents(pyatspi.DESKTOP_COORDS)
        return e.x, e.y, e.width, e.height

    def center(self):
        x, y, w, h = self.extents()
        return x + w // 2, y + h // 2

    def click(self, button=1, repeat=1, at=None):
        """Clicks with the X pointer, at the centre or at `at` = (dx, dy) inside."""
        x, y, w, h = self.extents()
        if w <= 0 or h <= 0:
            raise E2EError(f"{self} is not on the screen")
        px, py = (x + at[0], y + at[1]) if at else (x + w // 2, y + h // 2)
        # --sync waits for the pointer to move, and so waits for ever when it is there already.
        where = self.app.desktop.run(["xdotool", "getmouselocation", "--shell"], check=False)
        if f"X={px}\nY={py}\n" not in where:
            self.app.desktop.run(["xdotool", "mousemove", "--sync", str(px), str(py)])
        self.app.desktop.run(["xdotool", "click", "--repeat", str(repeat), "--delay", "80", str(button)])

    def right_click(self, at=None):
        self.click(button=3, at=at)

    def double_click(self, at=None):
        self.click(repeat=2, at=at)

    def text(self):
        try:
            t = self.acc.queryText()
            return t.getText(0, t.characterCount)
        except NotImplementedError:
            return self.acc.name

    def find(self, role=None, name=None, timeout=DEFAULT_TIMEOUT, showing=True):
        return self.app._find_under(self, role, name, timeout, showing)

    def menu_items(self):
        """This menu's items as (caption, enabled), separators left out."""
        return [(item.name, item.enabled) for item in self.children() if item.role in ("menu item", "menu")]

    def menu_item(self, caption):
        """This menu's item with that caption (as AT-SPI names it: the access key's "&" left out)."""
        for item in self.children():
            if item.role in ("menu item", "menu") and item.name == caption:
                return item
        raise E2EError(f"{self} has no item {caption!r}: {self.menu_items()}")

    def find_all(self, role=None, name=None, showing=True):
        return self.app._find_all_under(self, role, name, showing)

    def __repr__(self):
        return f"<{self.role} {self.name!r}>"


class App:
    """The running program: its X window and its accessibility tree."""

    def __init__(self, desktop, process, log_path):
        self.desktop = desktop
        self.process = process
        self.log_path = log_path
        self._window_id = None

    # -- life cycle
    def wait_until_shown(self, timeout=DEFAULT_TIMEOUT):
        def shown():
            if self.process.poll() is not None:
                raise E2EError(f"quorvane ended with {self.process.returncode}: {self.log()}")
            out = self.desktop.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid)],
                                   check=False).split()
            for wid in out:
                props = self.desktop.run(["xprop", "-id", wid, "-notype", "WM_STATE", "_NET_WM_NAME"], check=False)
                names = [_unquote_xprop(line.split("=", 1)[1]) for line in props.splitlines()
                         if line.startswith("_NET_WM_NAME") and "=" in line]
                if "Normal" in props and names and names[0].startswith(TITLE):
                    return wid
            return None

        self._window_id = wait_for(shown, timeout, what="the main window to appear")
        # The frame is in place once openbox has published its extents.
        wait_for(lambda: self.frame_extents() is not None, timeout, what="openbox to frame the window")
        wait_for(lambda: self.main_window(timeout=0.5), timeout, what="the window in the accessibility tree")

    def log(self):
        try:
            with open(self.log_path, encoding="utf-8", errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def close(self, timeout=DEFAULT_TIMEOUT):
        """Closes the main window as a user does (Alt+F4 to openbox); returns the exit code.

        The key goes through the X server to the window manager, so the window must have the
        focus first; a press that found it without the focus is repeated."""
        deadline = time.monotonic() + timeout
        while True:
            if self.process.poll() is not None:
                return self.process.returncode
            if time.monotonic() > deadline:
                raise E2EError("quorvane did not end after its window was closed")
            if self.activate(timeout=min(10.0, max(1.0, deadline - time.monotonic()))):
                self.desktop.run(["xdotool", "key", "alt+F4"], check=False)
            try:
                return self.process.wait(timeout=min(10.0, max(0.1, deadline - time.monotonic())))
            except subprocess.TimeoutExpired:
                continue

    def is_active(self):
        out = self.desktop.run(["xdotool", "getactivewindow"], check=False).strip()
        return out == self.window_id

    def activate(self, timeout=DEFAULT_TIMEOUT):
        """Gives the main window the focus (as a click on its title bar does); returns whether it has it."""
        self.desktop.run(["xdotool", "windowactivate", "--sync", self.window_id], check=False)
        try:
            return wait_for(self.is_active, timeout=timeout / 2, what="the window to be active")
        except E2EError:
            pass
        # The window manager did not take the request: click the title bar.
        x, y, w, _ = self.outer_geometry()
        top = self.frame_extents()[2]
        self.desktop.run(["xdotool", "mousemove", "--sync", str(x + w // 2), str(y + max(1, top // 2)),
                          "click", "1"], check=False)
        try:
            return wait_for(self.is_active, timeout=timeout / 2, what="the window to be active")
        except E2EError:
            return False

    @property
    def window_id(self):
        return self._window_id

    # -- what the window manager sees
    def title(self):
        out = self.desktop.run(["xprop", "-id", self.window_id, "-notype", "_NET_WM_NAME"])
        value = out.split("=", 1)[1].strip()
        return _unquote_xprop(value)

    def icon_sizes(self):
        """The (width, height) of every picture in the window's _NET_WM_ICON."""
        out = self.desktop.run(["xprop", "-id", self.window_id, "-notype", "32c", "_NET_WM_ICON"], check=False)
        if "=" not in out:
            return []
        numbers = [int(n) for n in out.split("=", 1)[1].replace(",", " ").split()]
        sizes = []
        i = 0
        while i + 1 < len(numbers):
            w, h = numbers[i], numbers[i + 1]
            sizes.append((w, h))
            i += 2 + w * h
        return sizes

    def frame_extents(self):
        """(left, right, top, bottom) that openbox's frame adds, or None before it framed the window."""
        out = self.desktop.run(["xprop", "-id", self.window_id, "-notype", "_NET_FRAME_EXTENTS"], check=False)
        if "=" not in out:
            return None
        return tuple(int(n) for n in out.split("=", 1)[1].split(","))

    def client_geometry(self):
        """(x, y, width, height) of the client area on the screen."""
        out = self.desktop.run(["xwininfo", "-id", self.window_id])
        values = {}
        for line in out.splitlines():
            key, _, value = line.strip().partition(":")
            values[key] = value.strip()
        return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
                int(values["Width"]), int(values["Height"]))

    def outer_geometry(self):
        """(x, y, width, height) of the window with openbox's frame."""
        left, right, top, bottom = self.frame_extents()
        x, y, w, h = self.client_geometry()
        return x - left, y - top, w + left + right, h + top + bottom

    # -- accessibility tree
    def application(self, timeout=DEFAULT_TIMEOUT):
        pyatspi = _atspi()
        popups()  # listening from the first look at the program on

        def found():
            desktop = pyatspi.Registry.getDesktop(0)
            for app in desktop:
                if app is not None and app.get_process_id() == self.process.pid:
                    return app
            return None

        return Element(self, wait_for(found, timeout, what="quorvane in the accessibility tree"))

    def main_window(self, timeout=DEFAULT_TIMEOUT):
        """The main window's accessible (any role, named by the title)."""
        return self._find_under(self.application(timeout), None, TITLE, timeout, False)

    def find(self, role=None, name=None, timeout=DEFAULT_TIMEOUT, showing=True):
        """The first showing accessible of the program with that role name and name (None: any),
        open menus included."""
        def found():
            matches = self.find_all(role, name, showing)
            return matches[0] if matches else None

        return wait_for(found, timeout, what=f"{role or 'an accessible'} named {name!r}")

    def find_all(self, role=None, name=None, showing=True):
        """Every accessible of the program with that role name and name, open menus included."""
        matches = self._find_all_under(self.application(), role, name, showing)
        for menu in popups().showing():
            matches += self._find_all_under(Element(self, menu), role, name, showing)
        return matches

    def _find_all_under(self, root, role, name, showing):
        pyatspi = _atspi()
        matches = []

        def visit(acc, depth):
            if acc is None or depth > 40:
                return
            if (role is None or acc.getRoleName() == role) and (name is None or acc.name == name):
                if not showing or acc.getState().contains(pyatspi.STATE_SHOWING):
                    matches.append(Element(self, acc))
            for child in acc:
                visit(child, depth + 1)

        visit(root.acc, 0)
        return matches

    def _find_under(self, root, role, name, timeout, showing):
        def found():
            matches = self._find_all_under(root, role, name, showing)
            return matches[0] if matches else None

        return wait_for(found, timeout, what=f"{role or 'an accessible'} named {name!r}")

    def label_texts(self):
        return [e.name for e in self.find_all(role="label")]

    def wait_for_label(self, predicate, timeout=DEFAULT_TIMEOUT, what="a label"):
        """Waits until some label's text satisfies predicate; returns that text."""
        def found():
            for text in self.label_texts():
                if predicate(text):
                    return text
            return None

        return wait_for(found, timeout, what=what)

    def menu_items(self, timeout=DEFAULT_TIMEOUT):
        """The items of the most recently opened menu as (caption, enabled), waiting until one is open."""
        return self.open_menu(timeout).menu_items()

    def focused_menu(self, timeout=DEFAULT_TIMEOUT):
        """The open popup menu, found as a screen reader finds it: Down moves the focus into the
        menu (onto its first item), and the menu is the parent of the item that gets it."""
        pyatspi = _atspi()
        from gi.repository import GLib

        items = []

        def on_focus(event):
            if event.detail1 and event.source is not None and event.source.getRoleName() == "menu item":
                items.append(event.source)

        def focused_item():
            context = GLib.MainContext.default()
            while context.iteration(False):
                pass
            return items[-1] if items else None

        pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
        try:
            self.key("Down")
            item = wait_for(focused_item, timeout, what="an item of the open menu to get the focus")
        finally:
            pyatspi.Registry.deregisterEventListener(on_focus, "object:state-changed:focused")
        return Element(self, item.parent)

    def click_background(self, button=1, repeat=1):
        """Clicks the main window's background (BACKGROUND, in the client area) with the X pointer."""
        x, y, _, _ = self.client_geometry()
        self.desktop.run(["xdotool", "mousemove", "--sync", str(x + BACKGROUND[0]), str(y + BACKGROUND[1])])
        self.desktop.run(["xdotool", "click", "--repeat", str(repeat), "--delay", "80", str(button)])

    def open_window_menu(self):
        """Opens the window's own menu by a right-click on the background; returns it as focused_menu()
        does, with its first item focused."""
        self.click_background(button=3)
        return self.focused_menu()

    def open_menu(self, timeout=DEFAULT_TIMEOUT):
        """The most recently opened menu that is still showing."""
        def found():
            menus = popups().showing()
            return Element(self, menus[0]) if menus else None

        return wait_for(found, timeout, what="an open menu")

    def no_menu_open(self):
        return not popups().showing()

    # -- keyboard
    def key(self, *keys):
        """Presses keys (xdotool names: Tab, Down, Escape, Menu, alt+F4...) in the active window."""
        self.desktop.run(["xdotool", "key", "--delay", "60", *keys])

    def type(self, text):
        self.desktop.run(["xdotool", "type", "--delay", "60", text])


def _unquote_xprop(value):
    """Decodes xprop's quoted string in either form it prints: the characters themselves in a UTF-8
    locale, or octal escapes of the UTF-8 bytes above 0x7f (and of control characters) where the C
    library has no such locale; "\\" and "\"" stand for themselves in both."""
    value = value.strip()
    if len(value) >= 2 and value.startswith('"') and value.endswith('"'):
        value = value[1:-1]
    raw = bytearray()
    i = 0
    while i < len(value):
        c = value[i]
        if c == "\\" and i + 1 < len(value):
            octal = value[i + 1:i + 4]
            if len(octal) == 3 and all(d in "01234567" for d in octal):
                raw.append(int(octal, 8))
                i += 4
                continue
            escaped = value[i + 1]
            raw += {"n": b"\n", "t": b"\t"}.get(escaped, escaped.encode("utf-8"))
            i += 2
            continue
        raw += c.encode("utf-8")
        i += 1
    return raw.decode("utf-8")


_shared_desktop = None


def shared_desktop(japanese_locale=True):
    """The one desktop of this process (the accessibility library stays bound to the first bus it meets)."""
    global _shared_desktop
    if _shared_desktop is not None and _shared_desktop.japanese_locale != japanese_locale:
        raise E2EError("the flows of one file share one desktop: one locale setting per file")
    if _shared_desktop is None:
        desktop = Desktop(japanese_locale=japanese_locale)
        desktop.__enter__()
        atexit.register(desktop.close)
        _shared_desktop = desktop
    return _shared_desktop


class QuorvaneTestCase(unittest.TestCase):
    """Each test gets self.desktop with a fresh HOME; start the program with self.desktop.start_app().
    A flow sets japanese_locale = False to run where the C library has no ja_JP.UTF-8."""

    japanese_locale = True

    def setUp(self):
        self.desktop = shared_desktop(self.japanese_locale)
        self.desktop.new_home()
        self.addCleanup(self.desktop.stop_apps)
        self.addCleanup(self._keep_evidence)

    def _keep_evidence(self):
        """On failure, a screenshot and the program's output go to $QUORVANE_E2E_ARTIFACTS."""
        folder = os.environ.get("QUORVANE_E2E_ARTIFACTS")
        result = getattr(getattr(self, "_outcome", None), "result", None)
        failed = result is not None and any(test is self for test, _ in result.failures + result.errors)
        if not (failed and folder):
            return
        os.makedirs(folder, exist_ok=True)
        try:
            self.desktop.screenshot(os.path.join(folder, self.id() + ".png"))
        except Exception:
            pass
        for i, app in enumerate(self.desktop.apps):
            with open(os.path.join(folder, f"{self.id()}-{i}.log"), "w") as f:
                f.write(app.log())


def main():
    unittest.main(verbosity=2)
