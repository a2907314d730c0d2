#!/usr/bin/env python3
"""A fake systemd-timedated for tests: it owns org.freedesktop.timedate1 on a PRIVATE bus,
answers SetTime like timedated, records every call and never touches any clock.

Usage (needs /usr/bin/python3 with python3-dbus and python3-gi):

    fake_timedated.py --record FILE [options]

The bus is --bus ADDRESS, else $DBUS_SYSTEM_BUS_ADDRESS. It refuses to start without one, and
refuses the machine's real system bus, so it can never stand in for (or beside) the real
timedated. It prints "ready" on stdout once it owns the name, and runs until SIGTERM/SIGINT.

Object /org/freedesktop/timedate1, interface org.freedesktop.timedate1:
SetTime(x usec_utc, b relative, b interactive).

Options:
  --record FILE      append one JSON line per call, written when the call arrives:
                     {"time": unix seconds, "method": "SetTime", "args": [usec, rel, inter]}
  --ntp              behave as timedated does while an NTP service is active: refuse
                     SetTime with org.freedesktop.timedate1.AutomaticTimeSyncEnabled
  --refuse ERROR     refuse SetTime with the D-Bus error ERROR (e.g.
                     org.freedesktop.DBus.Error.InteractiveAuthorizationRequired)
  --refuse-message TEXT  the message of that error
  --delay SECONDS    wait this long before answering, as timedated does while polkit asks
"""
import argparse
import json
import os
import time

import dbus
import dbus.service
from gi.repository import GLib

import fakebus
from fakebus import FakeError

NAME = "org.freedesktop.timedate1"
PATH = "/org/freedesktop/timedate1"


def parse_args():
    parser = argparse.ArgumentParser(description="fake systemd-timedated on a private bus")
    parser.add_argument("--bus", default=os.environ.get("DBUS_SYSTEM_BUS_ADDRESS"))
    parser.add_argument("--record", required=True)
    parser.add_argument("--ntp", action="store_true")
    parser.add_argument("--refuse")
    parser.add_argument("--refuse-message", default="refused by the fake timedated")
    parser.add_argument("--delay", type=float, default=0.0)
    return parser.parse_args()




class Timedated(dbus.service.Object):
    def __init__(self, bus, options):
        super().__init__(bus, PATH)
        self.options = options
        self.file = open(options.record, "a", buffering=1, encoding="utf-8")

    def failure(self):
        if self.options.ntp:
            return FakeError("org.freedesktop.timedate1.AutomaticTimeSyncEnabled",
                             "Automatic time synchronization is enabled")
        if self.options.refuse:
            return FakeError(self.options.refuse, self.options.refuse_message)
        return None

    @dbus.service.method(NAME, in_signature="xbb", out_signature="",
                         async_callbacks=("reply", "error"))
    def SetTime(self, usec_utc, relative, interactive, reply, error):
        line = {"time": time.time(), "method": "SetTime",
                "args": [int(usec_utc), bool(relative), bool(interactive)]}
        self.file.write(json.dumps(line) + "\n")
        self.file.flush()
        failure = self.failure()

        def send():
            if failure is not None:
                error(failure)
            else:
                reply()
            return False

        if self.options.delay > 0:
            GLib.timeout_add(int(self.options.delay * 1000), send)
        else:
            send()


def main():
    options = parse_args()
    bus = fakebus.connect("fake_timedated", options.bus, "DBUS_SYSTEM_BUS_ADDRESS",
                          system_bus=True)
    service = Timedated(bus, options)
    fakebus.serve("fake_timedated", bus, NAME)
    del service


if __name__ == "__main__":
    main()
