#!/usr/bin/env python3
"""Writes down who is who on a bus: one JSON line {"name", "pid", "comm"} for each connection
that calls (or may call) a service, so that a call seen by dbus-monitor can be put to the
process that made it even after that process has gone.

    bus_callers.py FILE [IGNORED-NAME...]      (the bus: $DBUS_SYSTEM_BUS_ADDRESS)
"""
import json
import os
import sys

import dbus
import dbus.mainloop.glib
from gi.repository import GLib


def main():
    record = open(sys.argv[1], "a", buffering=1)
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.bus.BusConnection(os.environ["DBUS_SYSTEM_BUS_ADDRESS"])
    daemon = bus.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus")

    def note(name):
        if not name.startswith(":"):
            return
        try:
            pid = int(daemon.GetConnectionUnixProcessID(name,
                                                        dbus_interface="org.freedesktop.DBus"))
            with open("/proc/%d/comm" % pid) as f:
                comm = f.read().strip()
        except (dbus.DBusException, OSError):
            return
        record.write(json.dumps({"name": str(name), "pid": pid, "comm": comm}) + "\n")

    def changed(name, old, new):
        if new:
            note(new)

    bus.add_signal_receiver(changed, "NameOwnerChanged", "org.freedesktop.DBus")
    for name in daemon.ListNames(dbus_interface="org.freedesktop.DBus"):
        note(name)
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
