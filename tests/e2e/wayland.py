"""Real Wayland compositors run headless for the end-to-end runs, beside the headless desktop's
buses (its session bus carries the AT-SPI bus that drives the program): each compositor listens
on a socket of the test's own, and the program is started on it with Qt's own Wayland platform.

    with Weston() as compositor:
        program = at.Kelvane(exe, settings=..., env=compositor.client_env())
"""
import os
import shutil
import subprocess
import tempfile
import time

import kelvane_at as at


class Weston:
    """weston 10 with its headless backend and desktop shell, drawing with pixman."""

    name = "weston"

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="kelvane-weston-")
        os.chmod(self.dir, 0o700)
        self.socket = "kelvane-weston"
        self.process = None

    @staticmethod
    def available():
        return shutil.which("weston") is not None and os.path.exists(
            "/usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqwayland-generic.so")

    def __enter__(self):
        env = dict(os.environ, XDG_RUNTIME_DIR=self.dir)
        env.pop("WAYLAND_DISPLAY", None)
        self.log = open(os.path.join(self.dir, "weston.log"), "w")
        self.process = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--socket=" + self.socket,
             "--use-pixman", "--shell=desktop-shell.so", "--width=1280", "--height=800",
             "--idle-time=0"],
            env=env, stdout=self.log, stderr=subprocess.STDOUT)
        at.wait_until(lambda: os.path.exists(os.path.join(self.dir, self.socket)) or
                      self.process.poll() is not None, 10, "weston's socket")
        assert self.process.poll() is None, self.output()
        return self

    def client_env(self):
        """What a Wayland client of this compositor needs (an absolute WAYLAND_DISPLAY)."""
        return {"WAYLAND_DISPLAY": os.path.join(self.dir, self.socket),
                "QT_QPA_PLATFORM": "wayland", "XDG_SESSION_TYPE": "wayland"}

    def output(self):
        with open(os.path.join(self.dir, "weston.log")) as f:
            return f.read()

    def __exit__(self, *exc):
        at.stop_process(self.process)
        self.log.close()
        if exc[0] is None:
            shutil.rmtree(self.dir, ignore_errors=True)
        else:
            print("weston's output:\n" + self.output()[-3000:])
        return False


class Sway:
    """sway 1.7 headless (wlroots' headless backend, pixman), run as `nobody` (it refuses to run
    as root), with waybar as its StatusNotifier tray host (watcher and host) on the desktop's
    session bus. Clients run as root: root reaches the compositor's socket in nobody's runtime
    folder."""

    name = "sway"
    USER = "nobody"

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="kelvane-sway-")
        os.chmod(self.dir, 0o755)
        self.run = os.path.join(self.dir, "run-sway")
        self.home = os.path.join(self.dir, "home-sway")
        self.client = os.path.join(self.dir, "run-client")
        self.processes = []

    @staticmethod
    def available():
        return all(shutil.which(p) for p in ("sway", "waybar", "swaymsg", "setpriv")) and \
            Weston.available()

    def __enter__(self):
        import pwd
        user = pwd.getpwnam(self.USER)
        for folder, owner in ((self.run, user), (self.home, user), (self.client, None)):
            os.makedirs(folder)
            os.chmod(folder, 0o700)
            if owner:
                os.chown(folder, owner.pw_uid, owner.pw_gid)
        config = os.path.join(self.dir, "sway.config")
        with open(config, "w") as f:
            f.write("output HEADLESS-1 resolution 1280x800 position 0 0 bg #336699 solid_color\n"
                    "focus_follows_mouse no\nexec env > %s/sway.env\n" % self.run)
        self.log = open(os.path.join(self.dir, "sway.log"), "w")
        env = {"PATH": "/usr/bin:/bin", "HOME": self.home, "XDG_CONFIG_HOME": self.home,
               "XDG_RUNTIME_DIR": self.run, "LANG": "C.UTF-8", "WLR_BACKENDS": "headless",
               "WLR_LIBINPUT_NO_DEVICES": "1", "WLR_RENDERER": "pixman",
               "WLR_HEADLESS_OUTPUTS": "1", "XDG_CURRENT_DESKTOP": "sway"}
        self.processes.append(subprocess.Popen(
            ["setpriv", "--reuid=%d" % user.pw_uid, "--regid=%d" % user.pw_gid,
             "--clear-groups", "sway", "-c", config], env=env, stdout=self.log,
            stderr=subprocess.STDOUT, start_new_session=True))
        child_env = os.path.join(self.run, "sway.env")
        at.wait_until(lambda: os.path.exists(child_env) or self.processes[0].poll() is not None,
                      15, "sway")
        assert self.processes[0].poll() is None, self.output()
        time.sleep(0.2)
        given = dict(line.split("=", 1) for line in open(child_env).read().splitlines()
                     if "=" in line)
        self.wayland = os.path.join(self.run, given["WAYLAND_DISPLAY"])
        self.swaysock = given.get("SWAYSOCK", "")
        # The tray host: waybar with its tray module alone.
        bar = os.path.join(self.dir, "waybar.json")
        with open(bar, "w") as f:
            f.write('{"layer": "top", "height": 28, "modules-right": ["tray"],'
                    ' "tray": {"icon-size": 20}}')
        self.processes.append(subprocess.Popen(
            ["waybar", "-c", bar], env=dict(os.environ, **self.client_env()),
            stdout=self.log, stderr=subprocess.STDOUT, start_new_session=True))
        at.wait_until(lambda: at.name_owned("org.kde.StatusNotifierWatcher"), 15,
                      "waybar's StatusNotifierWatcher")
        return self

    def client_env(self):
        return {"WAYLAND_DISPLAY": self.wayland, "XDG_RUNTIME_DIR": self.client,
                "SWAYSOCK": self.swaysock, "QT_QPA_PLATFORM": "wayland",
                "XDG_SESSION_TYPE": "wayland", "XDG_CURRENT_DESKTOP": "sway"}

    def tree(self):
        import json
        done = subprocess.run(["swaymsg", "-s", self.swaysock, "-t", "get_tree"],
                              capture_output=True, text=True)
        return json.loads(done.stdout or "{}")

    def output(self):
        with open(os.path.join(self.dir, "sway.log")) as f:
            return f.read()

    def __exit__(self, *exc):
        for process in reversed(self.processes):
            at.stop_process(process)
        self.log.close()
        if exc[0] is None:
            shutil.rmtree(self.dir, ignore_errors=True)
        else:
            print("sway's output:\n" + self.output()[-3000:])
        return False


class TrayItem:
    """The program's StatusNotifierItem as a StatusNotifier host (waybar, Plasma) sees it on
    the session bus; activate() and choose() send what the host sends for a click on the icon
    and for a pick from its menu (com.canonical.dbusmenu "clicked")."""

    WATCHER = "org.kde.StatusNotifierWatcher"
    ITEM = "org.kde.StatusNotifierItem"

    def __init__(self, pid, timeout=10):
        import dbus
        self.bus = dbus.SessionBus()
        self.pid = pid
        self.timeout = timeout
        self.locate()

    def locate(self):
        """Finds the item again: Qt registers a new one each time the icon shows again."""
        self.service, self.path = at.wait_until(lambda: self._find(self.pid), self.timeout,
                                                "the program's tray item")

    def _find(self, pid):
        import dbus
        watcher = self.bus.get_object(self.WATCHER, "/StatusNotifierWatcher")
        items = watcher.Get(self.WATCHER, "RegisteredStatusNotifierItems",
                            dbus_interface="org.freedesktop.DBus.Properties")
        daemon = self.bus.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus")
        for entry in items:
            service, _, path = str(entry).partition("/")
            try:
                self.bus.get_object(service, "/" + (path or "StatusNotifierItem"))
                owner = daemon.GetConnectionUnixProcessID(
                    service, dbus_interface="org.freedesktop.DBus")
            except dbus.DBusException:
                continue
            if int(owner) == pid:
                return service, "/" + (path or "StatusNotifierItem")
        return None

    def activate(self):
        self.locate()
        item = self.bus.get_object(self.service, self.path)
        item.Activate(0, 0, dbus_interface=self.ITEM)

    def choose(self, label):
        import dbus
        self.locate()
        item = self.bus.get_object(self.service, self.path)
        menu_path = item.Get(self.ITEM, "Menu", dbus_interface="org.freedesktop.DBus.Properties")
        menu = self.bus.get_object(self.service, menu_path)
        _, layout = menu.GetLayout(0, -1, ["label"], dbus_interface="com.canonical.dbusmenu")

        def find(node):
            number, properties, children = node
            if str(properties.get("label", "")).replace("&", "") == label:
                return int(number)
            for child in children:
                found = find(child)
                if found is not None:
                    return found
            return None

        number = find(layout)
        assert number is not None, "no %r in the tray menu" % label
        menu.Event(dbus.Int32(number), "clicked", dbus.String("", variant_level=1),
                   dbus.UInt32(int(time.time())), dbus_interface="com.canonical.dbusmenu")


def settle(seconds=0.3):
    time.sleep(seconds)
