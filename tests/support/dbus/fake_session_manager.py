#!/usr/bin/env python3
"""A fake desktop session manager for tests: GNOME, KDE or Xfce, on a PRIVATE session bus.
It records its log off, shut down and reboot calls and never ends anything. The unit tests use
it; the desktops' real session managers are tried in tests/desktops. It answers as the real
ones were seen to (Debian 12: gnome-session 43, Plasma 5.27, xfce4-session 4.18).

Usage (needs /usr/bin/python3 with python3-dbus and python3-gi):

    fake_session_manager.py --desktop gnome|kde|kde-shutdown|xfce|screensaver --record FILE
        [options]

The bus is --bus ADDRESS, else $DBUS_STARTER_ADDRESS (the bus that started it on demand), else
$DBUS_SESSION_BUS_ADDRESS (it refuses to start without one). It prints "ready" on stdout once it owns its name, and runs
until SIGTERM/SIGINT or until the bus goes.

  gnome: org.gnome.SessionManager  /org/gnome/SessionManager  org.gnome.SessionManager
         Logout(u mode), IsInhibited(u flags) -> b, GetInhibitors() -> ao (objects
         org.gnome.SessionManager.Inhibitor: GetAppId, GetReason, GetFlags); Shutdown() and
         Reboot() are recorded and never answered, as gnome-session holds them while it waits
         for the shell's end-session dialog (it has no RequestShutdown or RequestReboot)
  kde:   org.kde.ksmserver         /KSMServer   what a running Plasma session owns; the
         session's org.kde.Shutdown is not owned but started by the bus on demand:
  kde-shutdown: org.kde.Shutdown   /Shutdown    org.kde.Shutdown
         logout(), logoutAndShutdown(), logoutAndReboot()
  xfce:  org.xfce.SessionManager   /org/xfce/SessionManager   org.xfce.Session.Manager
         Logout(b show_dialog, b allow_save), Shutdown(b allow_save), Restart(b allow_save)
  screensaver: org.freedesktop.ScreenSaver  /ScreenSaver  org.freedesktop.ScreenSaver
         Lock(), the desktop's screen locker (Plasma's, xfce4-screensaver's) as it answers
         at once and locks afterwards

Options:
  --record FILE          append one JSON line per call, as fake_logind.py does
  --refuse ERROR         answer every call with the D-Bus error ERROR (as a session manager
                         does when a program of the session objects, or outside its Running
                         phase)
  --refuse-message TEXT  the message of that error
  --delay SECONDS        wait this long before answering (or refusing), as a session manager
                         does while the session's programs are asked whether they may end
  --inhibitor "APP|REASON|FLAGS"  (gnome) a program that inhibits, e.g. "org.gnome.Nautilus|
                         Copying files|1" (flags: 1 log out, 4 suspend, 8 idle); repeatable
"""
import argparse
import json
import os
import time

import dbus
import dbus.service
import fakebus
from fakebus import plain
from gi.repository import GLib


class Recorder(dbus.service.Object):
    """Writes each call to the record and answers it, or refuses it."""

    def __init__(self, bus, options):
        super().__init__(bus, self.PATH)
        self.options = options
        self.records = open(options.record, "a", buffering=1, encoding="utf-8")

    def end(self, method, args, reply, error):
        line = {"time": time.time(), "service": self.SERVICE, "object": self.PATH,
                "interface": self.INTERFACE, "method": method, "args": [plain(a) for a in args]}
        self.records.write(json.dumps(line) + "\n")
        self.records.flush()

        def answer():
            if self.options.refuse:
                error(dbus.DBusException(self.options.refuse_message, name=self.options.refuse))
            else:
                reply()
            return False

        if self.options.delay > 0:
            GLib.timeout_add(int(self.options.delay * 1000), answer)
        else:
            answer()


class GnomeInhibitor(dbus.service.Object):
    INTERFACE = "org.gnome.SessionManager.Inhibitor"

    def __init__(self, bus, path, app, reason, flags):
        super().__init__(bus, path)
        self.app, self.reason, self.flags = app, reason, flags

    @dbus.service.method(INTERFACE, in_signature="", out_signature="s")
    def GetAppId(self):
        return self.app

    @dbus.service.method(INTERFACE, in_signature="", out_signature="s")
    def GetReason(self):
        return self.reason

    @dbus.service.method(INTERFACE, in_signature="", out_signature="u")
    def GetFlags(self):
        return dbus.UInt32(self.flags)


class Gnome(Recorder):
    SERVICE = "org.gnome.SessionManager"
    PATH = "/org/gnome/SessionManager"
    INTERFACE = "org.gnome.SessionManager"

    def __init__(self, bus, options):
        super().__init__(bus, options)
        self.inhibitors = []
        for number, entry in enumerate(options.inhibitor, start=1):
            app, reason, flags = entry.split("|")
            path = "/org/gnome/SessionManager/Inhibitor%d" % number
            self.inhibitors.append(GnomeInhibitor(bus, path, app, reason, int(flags)))

    @dbus.service.method(INTERFACE, in_signature="u", out_signature="",
                         async_callbacks=("reply", "error"))
    def Logout(self, mode, reply, error):
        self.end("Logout", [mode], reply, error)

    # Held, as gnome-session holds them until the shell's dialog is answered.
    @dbus.service.method(INTERFACE, in_signature="", out_signature="",
                         async_callbacks=("reply", "error"))
    def Shutdown(self, reply, error):
        self.end("Shutdown", [], lambda: None, lambda e: None)

    @dbus.service.method(INTERFACE, in_signature="", out_signature="",
                         async_callbacks=("reply", "error"))
    def Reboot(self, reply, error):
        self.end("Reboot", [], lambda: None, lambda e: None)

    @dbus.service.method(INTERFACE, in_signature="u", out_signature="b")
    def IsInhibited(self, flags):
        return any(inhibitor.flags & flags for inhibitor in self.inhibitors)

    @dbus.service.method(INTERFACE, in_signature="", out_signature="ao")
    def GetInhibitors(self):
        return dbus.Array([dbus.ObjectPath(i.__dbus_object_path__) for i in self.inhibitors],
                          signature="o")


class KdeSessionServer(dbus.service.Object):
    """ksmserver: owned while Plasma's session runs. Nothing of it is called here."""
    SERVICE = "org.kde.ksmserver"
    PATH = "/KSMServer"

    def __init__(self, bus, options):
        super().__init__(bus, self.PATH)


class KdeShutdown(Recorder):
    SERVICE = "org.kde.Shutdown"
    PATH = "/Shutdown"
    INTERFACE = "org.kde.Shutdown"

    @dbus.service.method(INTERFACE, in_signature="", out_signature="",
                         async_callbacks=("reply", "error"))
    def logout(self, reply, error):
        self.end("logout", [], reply, error)

    @dbus.service.method(INTERFACE, in_signature="", out_signature="",
                         async_callbacks=("reply", "error"))
    def logoutAndShutdown(self, reply, error):
        self.end("logoutAndShutdown", [], reply, error)

    @dbus.service.method(INTERFACE, in_signature="", out_signature="",
                         async_callbacks=("reply", "error"))
    def logoutAndReboot(self, reply, error):
        self.end("logoutAndReboot", [], reply, error)


class Xfce(Recorder):
    SERVICE = "org.xfce.SessionManager"
    PATH = "/org/xfce/SessionManager"
    INTERFACE = "org.xfce.Session.Manager"

    @dbus.service.method(INTERFACE, in_signature="bb", out_signature="",
                         async_callbacks=("reply", "error"))
    def Logout(self, show_dialog, allow_save, reply, error):
        self.end("Logout", [show_dialog, allow_save], reply, error)

    @dbus.service.method(INTERFACE, in_signature="b", out_signature="",
                         async_callbacks=("reply", "error"))
    def Shutdown(self, allow_save, reply, error):
        self.end("Shutdown", [allow_save], reply, error)

    @dbus.service.method(INTERFACE, in_signature="b", out_signature="",
                         async_callbacks=("reply", "error"))
    def Restart(self, allow_save, reply, error):
        self.end("Restart", [allow_save], reply, error)


class ScreenSaver(Recorder):
    SERVICE = "org.freedesktop.ScreenSaver"
    PATH = "/ScreenSaver"
    INTERFACE = "org.freedesktop.ScreenSaver"

    @dbus.service.method(INTERFACE, in_signature="", out_signature="",
                         async_callbacks=("reply", "error"))
    def Lock(self, reply, error):
        self.end("Lock", [], reply, error)


DESKTOPS = {"gnome": Gnome, "kde": KdeSessionServer, "kde-shutdown": KdeShutdown, "xfce": Xfce,
            "screensaver": ScreenSaver}


def main():
    parser = argparse.ArgumentParser(description="fake desktop session manager")
    parser.add_argument("--desktop", required=True, choices=sorted(DESKTOPS))
    # The bus that started it on demand comes first.
    parser.add_argument("--bus", default=os.environ.get("DBUS_STARTER_ADDRESS",
                                                        os.environ.get("DBUS_SESSION_BUS_ADDRESS")))
    parser.add_argument("--record", required=True)
    parser.add_argument("--refuse")
    parser.add_argument("--refuse-message", default="refused by the fake session manager")
    parser.add_argument("--delay", type=float, default=0.0)
    parser.add_argument("--inhibitor", action="append", default=[])
    options = parser.parse_args()
    bus = fakebus.connect("fake_session_manager", options.bus, "DBUS_SESSION_BUS_ADDRESS")
    # The object exists before the name, so a client that sees the name finds it.
    manager = DESKTOPS[options.desktop](bus, options)
    fakebus.serve("fake_session_manager", bus, manager.SERVICE)
    del manager


if __name__ == "__main__":
    main()
