#!/usr/bin/env python3
"""The one part of gnome-shell that the GNOME session tests stand in for: its end-session
dialog (org.gnome.Shell, /org/gnome/SessionManager/EndSessionDialog). gnome-session asks it to
Open(type, timestamp, seconds_to_stay_open, inhibitor_paths) when it wants the user to confirm
the end of the session, or to see the programs that object. The stand-in writes each Open
down as a JSON line and, like a dialog nobody answers, emits nothing.

    end_session_dialog.py FILE       (the bus: $DBUS_SESSION_BUS_ADDRESS)
"""
import json
import os
import sys
import time

import dbus
import dbus.service

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support",
                                "dbus"))
import fakebus  # noqa: E402

INTERFACE = "org.gnome.SessionManager.EndSessionDialog"


class Dialog(dbus.service.Object):
    def __init__(self, bus, record):
        super().__init__(bus, "/org/gnome/SessionManager/EndSessionDialog")
        self.record = open(record, "a", buffering=1)

    @dbus.service.method(INTERFACE, in_signature="uuuao", out_signature="")
    def Open(self, kind, timestamp, seconds, inhibitors):
        self.record.write(json.dumps({"time": time.time(), "method": "Open",
                                      "args": [int(kind), int(seconds),
                                               [str(i) for i in inhibitors]]}) + "\n")

    @dbus.service.signal(INTERFACE, signature="")
    def Canceled(self):
        pass


def main():
    bus = fakebus.connect("end_session_dialog", os.environ.get("DBUS_SESSION_BUS_ADDRESS"),
                          "DBUS_SESSION_BUS_ADDRESS")
    dialog = Dialog(bus, sys.argv[1])
    fakebus.serve("end_session_dialog", bus, "org.gnome.Shell")
    del dialog


if __name__ == "__main__":
    main()
