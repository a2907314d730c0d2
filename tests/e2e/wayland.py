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
                    "focus_follows_mouse no\nxwayland force\nexec env > %s/sway.env\n" % self.run)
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
        # XWayland lets in only the compositor's user at first; root's clients too, then.
        self.display = given.get("DISPLAY", "")
        if self.display:
            at.wait_until(lambda: subprocess.run(
                ["setpriv", "--reuid=%d" % user.pw_uid, "--regid=%d" % user.pw_gid,
                 "--clear-groups", "env", "-i", "DISPLAY=" + self.display, "xhost",
                 "+si:localuser:root"], capture_output=True).returncode == 0, 10, "XWayland")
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

    def xwayland_env(self):
        """What an X11 client of sway's XWayland needs (and has in a sway session)."""
        return dict(self.client_env(), DISPLAY=self.display, QT_QPA_PLATFORM="xcb")

    def windows(self):
        """sway's windows, each with its name, pid, shell (xdg_shell, xwayland) and rect."""
        found = []

        def walk(node):
            if node.get("pid"):
                found.append(node)
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child)
        walk(self.tree())
        return found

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


class VirtualPointer:
    """A mouse on a wlroots compositor (tests/e2e/VirtualPointer.cpp), plugged in for as long
    as it is open; moves and drags as a hand does, in small steps."""

    def __init__(self, program, env):
        self.process = subprocess.Popen([program], env=dict(os.environ, **env), text=True,
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        ready = self.process.stdout.readline().strip()
        assert ready == "ready", "the virtual pointer did not start: %r" % ready
        self.at = None

    def send(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()
        answer = self.process.stdout.readline().strip()
        assert answer == "ok", "%s: %s" % (command, answer)

    def move(self, x, y, steps=1, pause=0.02):
        start = self.at or (x, y)
        for step in range(1, steps + 1):
            self.send("move %d %d" % (start[0] + (x - start[0]) * step // steps,
                                      start[1] + (y - start[1]) * step // steps))
            time.sleep(pause)
        self.at = (x, y)

    def drag(self, start, end):
        self.move(*start)
        time.sleep(0.2)
        self.send("down")
        time.sleep(0.2)
        self.move(*end, steps=20)
        time.sleep(0.2)
        self.send("up")

    def close(self):
        self.process.stdin.close()
        self.process.wait(5)


class KWin:
    """KWin 5.27 headless (`kwin_wayland --virtual`, with its XWayland), on the desktop's
    session bus, with waybar as the StatusNotifier tray (there is no plasmashell). The window
    state comes from KWin itself: windows() runs a KWin script loaded over D-Bus, whose print()
    KWin writes to its own output."""

    name = "kwin"
    SOCKET = "kelvane-kwin"
    WINDOWS_JS = r"""
var out = [];
var list = workspace.clientList();
for (var i = 0; i < list.length; i++) {
    var c = list[i];
    out.push({caption: c.caption, pid: c.pid, minimized: c.minimized,
              active: c === workspace.activeClient, stacking: c.stackingOrder,
              x11: c.windowId !== 0 && c.windowId !== undefined, dialog: c.dialog,
              transient: c.transient, keepAbove: c.keepAbove, hidden: c.hidden,
              hiddenInternal: c.hiddenInternal, visible: c.visible, utility: c.utility});
}
print(TOKEN + JSON.stringify(out));
"""

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="kelvane-kwin-")
        self.run = os.path.join(self.dir, "run")
        self.home = os.path.join(self.dir, "home")
        self.processes = []
        self.scripts = 0

    @staticmethod
    def available():
        return all(shutil.which(p) for p in ("kwin_wayland", "Xwayland", "waybar")) and \
            Weston.available()

    def __enter__(self):
        os.makedirs(self.run, mode=0o700)
        os.makedirs(os.path.join(self.home, ".config"))
        # Minimise and restore take effect at once, not at the end of an animation.
        with open(os.path.join(self.home, ".config", "kdeglobals"), "w") as f:
            f.write("[KDE]\nAnimationDurationFactor=0\n")
        # KWin runs its "application" once Wayland and XWayland are up, with DISPLAY set.
        child = os.path.join(self.dir, "started")
        with open(child, "w") as f:
            f.write("#!/bin/sh\necho $$ > %s/started.pid\n"
                    "env > %s/env.tmp && mv %s/env.tmp %s/env\nexec sleep infinity\n"
                    % (self.dir, self.dir, self.dir, self.dir))
        os.chmod(child, 0o755)
        # The packaged binary carries a file capability (cap_sys_resource) that a container's
        # bounding set may lack, which makes exec fail with EPERM; a copy carries none.
        binary = os.path.join(self.dir, "kwin_wayland")
        shutil.copy(shutil.which("kwin_wayland"), binary)
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env.update(HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                   XDG_DATA_HOME=os.path.join(self.home, ".local", "share"),
                   XDG_CACHE_HOME=os.path.join(self.home, ".cache"), XDG_RUNTIME_DIR=self.run,
                   XDG_SESSION_TYPE="wayland", XDG_CURRENT_DESKTOP="KDE",
                   KDE_FULL_SESSION="true", KDE_SESSION_VERSION="5")
        env.pop("QT_QPA_PLATFORM", None)
        self.log_path = os.path.join(self.dir, "kwin.log")
        self.log = open(self.log_path, "w")
        self.processes.append(subprocess.Popen(
            [binary, "--virtual", "--socket", self.SOCKET, "--width", "1280", "--height", "800",
             "--xwayland", "--no-lockscreen", "--no-kactivities", child],
            env=env, stdout=self.log, stderr=subprocess.STDOUT, start_new_session=True))
        started = os.path.join(self.dir, "env")
        at.wait_until(lambda: os.path.exists(started) or self.processes[0].poll() is not None,
                      30, "KWin with its XWayland")
        assert self.processes[0].poll() is None, self.output()
        given = dict(line.split("=", 1) for line in open(started).read().splitlines()
                     if "=" in line)
        self.display = given["DISPLAY"]
        self.xauthority = given.get("XAUTHORITY", "")
        bar = os.path.join(self.dir, "waybar.json")
        with open(bar, "w") as f:
            f.write('{"layer": "top", "height": 28, "modules-right": ["tray"],'
                    ' "tray": {"icon-size": 20}}')
        self.processes.append(subprocess.Popen(
            ["waybar", "-c", bar], env=dict(os.environ, NO_AT_BRIDGE="1", **self.client_env()),
            stdout=self.log, stderr=subprocess.STDOUT, start_new_session=True))
        at.wait_until(lambda: at.name_owned("org.kde.StatusNotifierWatcher"), 15,
                      "waybar's StatusNotifierWatcher")
        return self

    def client_env(self):
        return {"WAYLAND_DISPLAY": os.path.join(self.run, self.SOCKET),
                "XDG_RUNTIME_DIR": self.run, "QT_QPA_PLATFORM": "wayland",
                "XDG_SESSION_TYPE": "wayland", "XDG_CURRENT_DESKTOP": "KDE"}

    def xwayland_env(self):
        """What an X11 client of KWin's XWayland needs."""
        env = dict(self.client_env(), DISPLAY=self.display, QT_QPA_PLATFORM="xcb")
        if self.xauthority:
            env["XAUTHORITY"] = self.xauthority
        return env

    def script(self, body, timeout=5):
        """Runs a KWin script; returns the lines it printed with print(TOKEN + ...)."""
        import dbus
        import json
        self.scripts += 1
        token = "KELVANE%d " % self.scripts
        path = os.path.join(self.dir, "script%d.js" % self.scripts)
        with open(path, "w") as f:
            f.write("var TOKEN = %s;\n" % json.dumps(token) + body)
        start = os.path.getsize(self.log_path)
        kwin = dbus.SessionBus().get_object("org.kde.KWin", "/Scripting")
        name = "kelvane%d" % self.scripts
        number = kwin.loadScript(path, name, signature="ss",
                                 dbus_interface="org.kde.kwin.Scripting")
        try:
            dbus.SessionBus().get_object("org.kde.KWin", "/%d" % number).run(
                dbus_interface="org.kde.kwin.Script")

            def printed():
                with open(self.log_path, errors="replace") as f:
                    f.seek(start)
                    return [line.split(token, 1)[1].rstrip("\n") for line in f if token in line]
            return at.wait_until(printed, timeout, "the KWin script's answer")
        finally:
            kwin.unloadScript(name, dbus_interface="org.kde.kwin.Scripting")

    def windows(self):
        """KWin's windows: caption, pid, minimized, active, stacking (higher is above), ..."""
        import json
        return json.loads(self.script(self.WINDOWS_JS)[0])

    def activate(self, caption):
        """Activates a window as a click on it would (KWin's own activation)."""
        import json
        self.script("var list = workspace.clientList();\n"
                    "for (var i = 0; i < list.length; i++)\n"
                    "    if (list[i].caption === %s) workspace.activeClient = list[i];\n"
                    "print(TOKEN + 'done');\n" % json.dumps(caption))

    def output(self):
        with open(self.log_path, errors="replace") as f:
            return f.read()

    def __exit__(self, *exc):
        for process in reversed(self.processes):
            at.stop_process(process)
        # What KWin started: XWayland goes with its session, the child that KWin ran (its own
        # process group) by its pid.
        for process in self.processes[:1]:
            try:
                os.killpg(process.pid, 9)
            except ProcessLookupError:
                pass
        try:
            with open(os.path.join(self.dir, "started.pid")) as f:
                os.kill(int(f.read()), 9)
        except (OSError, ValueError):
            pass
        self.log.close()
        if exc[0] is None:
            shutil.rmtree(self.dir, ignore_errors=True)
        else:
            print("KWin's output:\n" + self.output()[-3000:])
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
