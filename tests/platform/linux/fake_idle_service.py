#!/usr/bin/env python3
"""Stand-ins for the desktops' idle-time services on a PRIVATE session bus, answering as the
real ones do (as Debian 12's mutter 43 and kscreenlocker 5.27 export them: their introspection
data and the code behind the calls). The idle time counts from the service's start, or from the
last input the test reports.

Usage (needs /usr/bin/python3 with python3-dbus and python3-gi):

    fake_idle_service.py gnome [--hang]
    fake_idle_service.py kde [--wayland] [--paths PATH...] [--hang]

The bus is --bus ADDRESS, else $DBUS_SESSION_BUS_ADDRESS (it refuses to start without one).
It prints "ready" on stdout once it owns the name, and runs until SIGTERM/SIGINT.

gnome: owns org.gnome.Mutter.IdleMonitor. An object manager at /org/gnome/Mutter/IdleMonitor
  lists the object Core, whose org.gnome.Mutter.IdleMonitor has GetIdletime() -> t
  (milliseconds) and ResetIdletime(), the input of the tests (Mutter offers it when it runs
  with MUTTER_DEBUG_RESET_IDLETIME set).
kde: owns org.freedesktop.ScreenSaver with the same object at /ScreenSaver and
  /org/freedesktop/ScreenSaver (or only at --paths). org.freedesktop.ScreenSaver has
  GetSessionIdleTime() -> u: milliseconds, although its introspection names the value
  "seconds"; with --wayland it answers org.freedesktop.DBus.Error.NotSupported "GetSessionIdleTime
  is not supported on this platform", as Plasma on Wayland does. SimulateUserActivity() is the
  input of the tests (KDE resets its idle time for it); GetActive() -> b is false.
--hang: the idle-time method takes the call and never answers, as a desktop shell that hangs.
"""
import argparse
import os
import sys
import time

import dbus
import dbus.service

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "..", "support", "dbus"))
import fakebus  # noqa: E402
from fakebus import FakeError  # noqa: E402

MUTTER = "org.gnome.Mutter.IdleMonitor"
MUTTER_MANAGER = "/org/gnome/Mutter/IdleMonitor"
MUTTER_CORE = MUTTER_MANAGER + "/Core"
SCREENSAVER = "org.freedesktop.ScreenSaver"
OBJECT_MANAGER = "org.freedesktop.DBus.ObjectManager"


class IdleClock:
    def __init__(self):
        self.last_input = time.monotonic()

    def input(self):
        self.last_input = time.monotonic()

    def idle_ms(self):
        return int((time.monotonic() - self.last_input) * 1000)


class MutterManager(dbus.service.Object):
    @dbus.service.method(OBJECT_MANAGER, in_signature="", out_signature="a{oa{sa{sv}}}")
    def GetManagedObjects(self):
        return {dbus.ObjectPath(MUTTER_CORE): {MUTTER: dbus.Dictionary({}, signature="sv")}}


class MutterCore(dbus.service.Object):
    def __init__(self, bus, clock, hang):
        super().__init__(bus, MUTTER_CORE)
        self.clock = clock
        self.hang = hang
        self.held = []

    @dbus.service.method(MUTTER, in_signature="", out_signature="t",
                         async_callbacks=("reply", "error"))
    def GetIdletime(self, reply, error):
        if self.hang:
            self.held.append(reply)
            return
        reply(dbus.UInt64(self.clock.idle_ms()))

    @dbus.service.method(MUTTER, in_signature="", out_signature="")
    def ResetIdletime(self):
        self.clock.input()


class ScreenSaver(dbus.service.Object):
    def __init__(self, bus, path, clock, options):
        super().__init__(bus, path)
        self.clock = clock
        self.options = options
        self.held = []

    @dbus.service.method(SCREENSAVER, in_signature="", out_signature="u",
                         async_callbacks=("reply", "error"))
    def GetSessionIdleTime(self, reply, error):
        if self.options.hang:
            self.held.append(reply)
            return
        if self.options.wayland:
            error(FakeError("org.freedesktop.DBus.Error.NotSupported",
                            "GetSessionIdleTime is not supported on this platform"))
            return
        reply(dbus.UInt32(self.clock.idle_ms()))

    @dbus.service.method(SCREENSAVER, in_signature="", out_signature="")
    def SimulateUserActivity(self):
        self.clock.input()

    @dbus.service.method(SCREENSAVER, in_signature="", out_signature="b")
    def GetActive(self):
        return False


def main():
    parser = argparse.ArgumentParser(description="stand-ins for the desktops' idle services")
    parser.add_argument("desktop", choices=("gnome", "kde"))
    parser.add_argument("--bus", default=os.environ.get("DBUS_SESSION_BUS_ADDRESS"))
    parser.add_argument("--wayland", action="store_true")
    parser.add_argument("--hang", action="store_true")
    parser.add_argument("--paths", nargs="+",
                        default=["/ScreenSaver", "/org/freedesktop/ScreenSaver"])
    options = parser.parse_args()
    program = "fake_idle_service " + options.desktop
    bus = fakebus.connect(program, options.bus, "DBUS_SESSION_BUS_ADDRESS")
    clock = IdleClock()
    if options.desktop == "gnome":
        objects = [MutterManager(bus, MUTTER_MANAGER), MutterCore(bus, clock, options.hang)]
        name = MUTTER
    else:
        objects = [ScreenSaver(bus, path, clock, options) for path in options.paths]
        name = SCREENSAVER
    fakebus.serve(program, bus, name)
    del objects


if __name__ == "__main__":
    main()
