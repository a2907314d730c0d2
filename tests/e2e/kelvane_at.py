"""Drives the real Kelvane window through its accessibility tree, as assistive technology would.

The tests run inside scripts/headless-desktop (DISPLAY, the session bus with the AT-SPI bus,
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1). A test that finds no such desktop exits with SKIP (77).
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77


def require_desktop():
    missing = [v for v in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "KELVANE_DESKTOP")
               if not os.environ.get(v)]
    if missing:
        print("SKIP: no headless desktop (%s unset); run inside scripts/headless-desktop"
              % ", ".join(missing))
        sys.exit(SKIP)
    # Power and clock calls must only ever reach the desktop's own private system bus.
    system_bus = os.environ.get("DBUS_SYSTEM_BUS_ADDRESS", "")
    if os.environ["KELVANE_DESKTOP"] not in system_bus:
        print("SKIP: DBUS_SYSTEM_BUS_ADDRESS is not the headless desktop's private bus")
        sys.exit(SKIP)
    try:
        import pyatspi  # noqa: F401
    except ImportError:
        print("SKIP: python3-pyatspi is not installed")
        sys.exit(SKIP)


def wait_until(predicate, timeout, what, interval=0.05):
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("timed out after %.1f s waiting for %s" % (timeout, what))
        time.sleep(interval)


def stop_process(process, grace=5):
    """Ends `process` with SIGTERM, SIGKILL after `grace` seconds; nothing if it has ended."""
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(grace)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait(5)


def name_owned(name, address=None):
    """Whether `name` has an owner on the session bus, or on the bus at `address`."""
    done = subprocess.run(["dbus-send", "--bus=" + address if address else "--session",
                           "--print-reply", "--dest=org.freedesktop.DBus",
                           "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                           "string:" + name], capture_output=True, text=True)
    return "boolean true" in done.stdout


def copy_program(exe, folder):
    """Copies the executable into `folder` with the modules it loads from beside itself
    (kelvane-audio, kelvane-network)."""
    shutil.copy2(exe, os.path.join(folder, "kelvane"))
    beside = os.path.dirname(os.path.abspath(exe))
    for name in os.listdir(beside):
        if name.startswith("kelvane-") and name.endswith(".so"):
            shutil.copy2(os.path.join(beside, name), folder)


class Kelvane:
    """One run of the program from a directory of its own (settings.ini lives beside it), or
    from `folder` when given."""

    def __init__(self, exe, settings=None, env=None, args=(), folder=None, launcher=()):
        self.dir = folder or tempfile.mkdtemp(prefix="kelvane-e2e-")
        self.args = list(args)
        self.launcher = list(launcher)  # run before the program, which it execs (same pid)
        self.exe = os.path.join(self.dir, "kelvane")
        copy_program(exe, self.dir)
        if settings is not None:
            with open(os.path.join(self.dir, "settings.ini"), "w", newline="") as f:
                f.write(settings)
        self.env = dict(os.environ)
        self.env.update(env or {})
        self.process = None
        self.started_at = None

    def start(self):
        self.log = open(os.path.join(self.dir, "kelvane.log"), "w")
        self.started_at = time.monotonic()
        self.process = subprocess.Popen(self.launcher + [self.exe] + self.args, cwd=self.dir,
                                        env=self.env, stdout=self.log, stderr=subprocess.STDOUT)
        return self

    def settings_path(self):
        return os.path.join(self.dir, "settings.ini")

    def application(self, timeout=15):
        import pyatspi

        def find():
            if self.process.poll() is not None:
                raise AssertionError("kelvane exited with %s" % self.process.returncode)
            for app in pyatspi.Registry.getDesktop(0):
                if app is not None and app.name == "kelvane":
                    try:
                        if app.get_process_id() == self.process.pid:
                            return app
                    except Exception:
                        return app
            return None
        return wait_until(find, timeout, "the kelvane application on the AT-SPI bus")

    def window(self, title_prefix="Kelvane PRO", timeout=15):
        def find():
            for child in self.application(timeout):
                if child is not None and child.name.startswith(title_prefix) \
                        and child.getState().contains(_state("STATE_SHOWING")):
                    return child
            return None
        return wait_until(find, timeout, "a window named %r" % title_prefix)

    def stop(self):
        stop_process(self.process)
        if getattr(self, "log", None):
            self.log.close()

    def output(self):
        with open(os.path.join(self.dir, "kelvane.log")) as f:
            return f.read()

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()
        if exc[0] is None:
            shutil.rmtree(self.dir, ignore_errors=True)
        else:
            print("kept %s for inspection; program output:\n%s" % (self.dir, self.output()))
        return False


class FakeService:
    """A fake D-Bus service of tests/support/dbus on the desktop's buses, recording its calls."""

    def __init__(self, script, *args):
        here = os.path.dirname(os.path.abspath(__file__))
        self.script = os.path.join(here, "..", "support", "dbus", script)
        self.record = tempfile.mktemp(prefix="kelvane-calls-", suffix=".jsonl")
        self.args = list(args)
        self.process = None

    def __enter__(self):
        self.process = subprocess.Popen(
            ["/usr/bin/python3", self.script, "--record", self.record] + self.args,
            stdout=subprocess.PIPE, text=True)
        line = self.process.stdout.readline()
        if line.strip() != "ready":
            raise AssertionError("%s did not start: %r" % (self.script, line))
        return self

    def __exit__(self, *exc):
        self.process.terminate()
        self.process.wait(5)
        return False

    def calls(self, method=None):
        import json
        if not os.path.exists(self.record):
            return []
        with open(self.record) as f:
            calls = [json.loads(line) for line in f if line.strip()]
        return [c for c in calls if method is None or c["method"] == method]


def x_windows(name=None, classname=None, pid=None, visible=True):
    """X window ids (as ints) matching a name or class (and a process), via xdotool."""
    args = ["xdotool", "search", "--all"]
    if visible:
        args.append("--onlyvisible")
    if pid is not None:
        args += ["--pid", str(pid)]
    # --name and --classname say what the pattern (the last argument) is matched against.
    args += ["--classname", "^%s$" % classname] if classname else ["--name", "^%s$" % name]
    result = subprocess.run(args, capture_output=True, text=True)
    return [int(w) for w in result.stdout.split()]


def x_geometry(window):
    out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", str(window)],
                         capture_output=True, text=True).stdout
    values = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


def tray_icon(program, timeout=10):
    """The X window of the program's tray icon, embedded in the tray host."""
    def find():
        for window in x_windows(classname="kelvane", pid=program.process.pid, visible=False):
            x, y, w, h = x_geometry(window)
            if 8 <= w <= 64 and 8 <= h <= 64:
                return window
        return None
    return wait_until(find, timeout, "the tray icon")


def click_window(window, button=1, repeat=1):
    x, y, w, h = x_geometry(window)
    subprocess.run(["xdotool", "mousemove", str(x + w // 2), str(y + h // 2)], check=True)
    subprocess.run(["xdotool", "click", "--repeat", str(repeat), "--delay", "80", str(button)],
                   check=True)


TRAY_MENU = ["Start Timer", "Stop Timer", "Restore", "Send to tray", "Show",
             "General Information", "Exit"]


def tray_menu(program, caption):
    """Opens the tray menu with the right button and chooses `caption` with the keyboard, as
    a user does (the popup menu is not in Qt 6.4's accessibility tree)."""
    click_window(tray_icon(program), button=3)
    time.sleep(0.3)
    keys = ["Down"] * (TRAY_MENU.index(caption) + 1) + ["Return"]
    subprocess.run(["xdotool", "key", "--delay", "60"] + keys, check=True)


def _state(name):
    import pyatspi
    return getattr(pyatspi, name)


def walk(node, depth=0, limit=30):
    """Every accessible below node (node included), depth first."""
    if node is None or depth > limit:
        return
    yield node
    for i in range(node.childCount):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        yield from walk(child, depth + 1, limit)


def find(root, role, name=None, timeout=10, showing=False):
    """The first accessible below root with this role name ("push button") and name."""
    def look():
        for node in walk(root):
            try:
                if node.getRoleName() != role:
                    continue
                if name is not None and node.name != name:
                    continue
                if showing and not node.getState().contains(_state("STATE_SHOWING")):
                    continue
                return node
            except Exception:
                continue
        return None
    return wait_until(look, timeout, "%s %r" % (role, name))


def find_matching(root, role, pattern, timeout=10, accept=lambda match: True):
    """The first accessible below root with this role whose whole name matches the regular
    expression and passes accept(match); returns (node, match). For texts that change by
    themselves (a countdown), which a busy machine may show for less than the polling takes."""
    regex = re.compile(pattern)

    def look():
        for node in walk(root):
            try:
                if node.getRoleName() != role:
                    continue
                match = regex.fullmatch(node.name or "")
                if match and accept(match):
                    return node, match
            except Exception:
                continue
        return None
    return wait_until(look, timeout, "%s matching %r" % (role, pattern))


def countdown_seconds(window, below=None, timeout=10):
    """The seconds left on the countdown label, once it shows fewer than `below`."""
    def fewer(match):
        left = int(match.group(1)) * 3600 + int(match.group(2)) * 60 + int(match.group(3))
        return below is None or left < below
    _, match = find_matching(window, "label", r"(\d+) : (\d\d) : (\d\d)", timeout, fewer)
    return int(match.group(1)) * 3600 + int(match.group(2)) * 60 + int(match.group(3))


def find_all(root, role):
    return [n for n in walk(root) if _role(n) == role]


def _role(node):
    try:
        return node.getRoleName()
    except Exception:
        return None


def press(node):
    """Performs the node's default action (a click for buttons, tabs and menu items)."""
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("Press", "press", "click", "Toggle", "toggle", "SetFocus"):
            action.doAction(i)
            return
    action.doAction(0)


def set_value(node, value):
    node.queryValue().currentValue = value


def value(node):
    return node.queryValue().currentValue


def select_tab(root, caption):
    press(find(root, "page tab", caption))


def labelled(root, caption, timeout=10):
    """The control a visible caption label names (its buddy). Qt names a combo box on Linux
    after its current text and ties the caption to it by a label-for relation instead."""
    import pyatspi

    def look():
        label = find(root, "label", caption, timeout=timeout, showing=True)
        for relation in label.getRelationSet():
            if relation.getRelationType() == pyatspi.RELATION_LABEL_FOR:
                return relation.getTarget(0)
        return None
    return wait_until(look, timeout, "the control labelled %r" % caption)


def choose(combo, index):
    """Picks entry `index` of a combo box as a user does: its Press opens the list, then the
    keyboard (Qt 6.4 offers the open list no selection through the accessibility tree)."""
    press(combo)
    time.sleep(0.3)
    keys = ["Home"] + ["Down"] * index + ["Return"]
    subprocess.run(["xdotool", "key", "--delay", "40"] + keys, check=True)


def screen_pixels(node):
    """The screen under an accessible as {(x, y): (r, g, b)}, grabbed from the X server."""
    import pyatspi
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    ppm = subprocess.run(["import", "-window", "root", "-crop",
                          "%dx%d+%d+%d" % (box.width, box.height, box.x, box.y),
                          "-depth", "8", "ppm:-"], capture_output=True, check=True).stdout
    # Binary PPM: "P6", width, height and the maximum value, each followed by one blank;
    # then three bytes a pixel.
    header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", ppm)
    width, height = int(header.group(1)), int(header.group(2))
    rest = ppm[header.end():]
    return {(x, y): tuple(rest[3 * (y * width + x):3 * (y * width + x) + 3])
            for y in range(height) for x in range(width)}
