#!/usr/bin/env python3
"""Owns a bus name on the session bus given by DBUS_SESSION_BUS_ADDRESS until killed."""
import os
import sys

import dbus
import dbus.mainloop.glib
from gi.repository import GLib

dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
bus = dbus.bus.BusConnection(os.environ["DBUS_SESSION_BUS_ADDRESS"])

bus.request_name(sys.argv[1])
GLib.MainLoop().run()
