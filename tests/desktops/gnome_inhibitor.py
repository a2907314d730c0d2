#!/usr/bin/env python3
"""A program of a GNOME session that objects to its end, as an editor with an unsaved document
does: it calls org.gnome.SessionManager.Inhibit(app_id, 0, reason, flags), prints "ready" and
holds the inhibitor until SIGTERM (gnome-session drops it when the caller leaves the bus).

    gnome_inhibitor.py APP_ID REASON FLAGS      (the bus: $DBUS_SESSION_BUS_ADDRESS)
"""
import signal
import sys

from gi.repository import Gio, GLib


def main():
    app_id, reason, flags = sys.argv[1], sys.argv[2], int(sys.argv[3])
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    bus.call_sync("org.gnome.SessionManager", "/org/gnome/SessionManager",
                  "org.gnome.SessionManager", "Inhibit",
                  GLib.Variant("(susu)", (app_id, 0, reason, flags)), None,
                  Gio.DBusCallFlags.NONE, 10000, None)
    print("ready", flush=True)
    loop = GLib.MainLoop()
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, loop.quit)
    loop.run()


if __name__ == "__main__":
    main()
