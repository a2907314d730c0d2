#!/usr/bin/env python3
"""A fake desktop session manager for tests: GNOME, KDE or Xfce, on a PRIVATE session bus.
It records its log off, shut down and reboot calls and never ends anything.

Usage (needs /usr/bin/python3 with python3-dbus and python3-gi):

    fake_session_manager.py --desktop gnome|kde|xfce --record FILE [options]

The bus is --bus ADDRESS, else $DBUS_SESSION_BUS_ADDRESS (it refuses to start without one).
It prints "ready" on stdout once it owns its name, and runs until SIGTERM/SIGINT.

  gnome: org.gnome.SessionManager  /org/gnome/SessionManager  org.gnome.SessionManager
         Logout(u mode), Shutdown(), Reboot()
  kde:   org.kde.Shutdown          /Shutdown                  org.kde.Shutdown
         logout(), logoutAndShutdown(), logoutAndReboot()
  xfce:  org.xfce.SessionManager   /org/xfce/SessionManager   org.xfce.Session.Manager
         Logout(b show_dialog, b allow_save), Shutdown(b allow_save), Restart(b allow_save)

Options:
  --record FILE          append one JSON line per call, as fake_logind.py does
  --refuse ERROR         answer every call with the D-Bus error ERROR (as a session manager
                         does when a program of the session objects, or outside its Running
                         phase)
  --refuse-message TEXT  the message of that error
"""
import argparse
import json
import os
import time

import dbus
import dbus.service
import fakebus
from fakebus import plain


class Recorder(dbus.service.Object):
    """Writes each call to the record and answers it, or refuses it."""

    def __init__(self, bus, options):
        super().__init__(bus, self.PATH)
        self.options = options
        self.records = open(options.record, "a", buffering=1, encoding="utf-8")

    def end(self, method, args):
        line = {"time": time.time(), "service": self.SERVICE, "object": self.PATH,
                "interface": self.INTERFACE, "method": method, "args": [plain(a) for a in args]}
        self.records.write(json.dumps(line) + "\n")
        self.records.flush()
        if self.options.refuse:
            raise dbus.DBusException(self.options.refuse_message, name=self.options.refuse)


class Gnome(Recorder):
    SERVICE = "org.gnome.SessionManager"
    PATH = "/org/gnome/SessionManager"
    INTERFACE = "org.gnome.SessionManager"

    @dbus.service.method(INTERFACE, in_signature="u", out_signature="")
    def Logout(self, mode):
        self.end("Logout", [mode])

    @dbus.service.method(INTERFACE, in_signature="", out_signature="")
    def Shutdown(self):
        self.end("Shutdown", [])

    @dbus.service.method(INTERFACE, in_signature="", out_signature="")
    def Reboot(self):
        self.end("Reboot", [])


class Kde(Recorder):
    SERVICE = "org.kde.Shutdown"
    PATH = "/Shutdown"
    INTERFACE = "org.kde.Shutdown"

    @dbus.service.method(INTERFACE, in_signature="", out_signature="")
    def logout(self):
        self.end("logout", [])

    @dbus.service.method(INTERFACE, in_signature="", out_signature="")
    def logoutAndShutdown(self):
        self.end("logoutAndShutdown", [])

    @dbus.service.method(INTERFACE, in_signature="", out_signature="")
    def logoutAndReboot(self):
        self.end("logoutAndReboot", [])


class Xfce(Recorder):
    SERVICE = "org.xfce.SessionManager"
    PATH = "/org/xfce/SessionManager"
    INTERFACE = "org.xfce.Session.Manager"

    @dbus.service.method(INTERFACE, in_signature="bb", out_signature="")
    def Logout(self, show_dialog, allow_save):
        self.end("Logout", [show_dialog, allow_save])

    @dbus.service.method(INTERFACE, in_signature="b", out_signature="")
    def Shutdown(self, allow_save):
        self.end("Shutdown", [allow_save])

    @dbus.service.method(INTERFACE, in_signature="b", out_signature="")
    def Restart(self, allow_save):
        self.end("Restart", [allow_save])


DESKTOPS = {"gnome": Gnome, "kde": Kde, "xfce": Xfce}




def main():
    parser = argparse.ArgumentParser(description="fake desktop session manager")
    parser.add_argument("--desktop", required=True, choices=sorted(DESKTOPS))
    parser.add_argument("--bus", default=os.environ.get("DBUS_SESSION_BUS_ADDRESS"))
    parser.add_argument("--record", required=True)
    parser.add_argument("--refuse")
    parser.add_argument("--refuse-message", default="refused by the fake session manager")
    options = parser.parse_args()
    bus = fakebus.connect("fake_session_manager", options.bus, "DBUS_SESSION_BUS_ADDRESS")
    # The object exists before the name, so a client that sees the name finds it.
    manager = DESKTOPS[options.desktop](bus, options)
    fakebus.serve("fake_session_manager", bus, manager.SERVICE)
    del manager


if __name__ == "__main__":
    main()
