#!/usr/bin/env python3
"""A fake XDG desktop portal for tests: it owns org.freedesktop.portal.Desktop on a PRIVATE
session bus, answers org.freedesktop.portal.Inhibit like the portal does, records every call
and never inhibits anything.

Usage (needs /usr/bin/python3 with python3-dbus and python3-gi):

    fake_portal.py --record FILE [options]

The bus is --bus ADDRESS, else $DBUS_SESSION_BUS_ADDRESS (it refuses to start without one).
It prints "ready" on stdout once it owns the name, and runs until SIGTERM/SIGINT.

Object /org/freedesktop/portal/desktop, interface org.freedesktop.portal.Inhibit:
Inhibit(s window, u flags, a{sv} options) -> o handle. The handle is the request object
/org/freedesktop/portal/desktop/request/SENDER/TOKEN (SENDER: the caller's unique name
without ':' and with '.' as '_'; TOKEN: options["handle_token"]), whose
org.freedesktop.portal.Request.Close() ends the inhibition; the record gets "Released" as the
answer goes out.

Options:
  --record FILE          append one JSON line per call:
                         {"time": unix seconds, "object": path, "method": name, "args": [...]}
                         (Inhibit's options as an object)
  --refuse ERROR         answer Inhibit with the D-Bus error ERROR, as a portal without an
                         Inhibit backend does (org.freedesktop.DBus.Error.UnknownMethod)
  --close-delay SECONDS  wait this long before answering Close
"""
import argparse
import json
import os
import time

import dbus
import dbus.service
from gi.repository import GLib

import fakebus
from fakebus import FakeError, plain

NAME = "org.freedesktop.portal.Desktop"
PATH = "/org/freedesktop/portal/desktop"
INHIBIT = "org.freedesktop.portal.Inhibit"
REQUEST = "org.freedesktop.portal.Request"


class Recorder:
    def __init__(self, path):
        self.file = open(path, "a", buffering=1, encoding="utf-8")

    def record(self, obj, method, args):
        line = {"time": time.time(), "object": obj, "method": method, "args": args}
        self.file.write(json.dumps(line) + "\n")
        self.file.flush()


class Request(dbus.service.Object):
    def __init__(self, bus, path, options, recorder):
        super().__init__(bus, path)
        self.path = path
        self.options = options
        self.recorder = recorder

    @dbus.service.method(REQUEST, in_signature="", out_signature="",
                         async_callbacks=("reply", "error"))
    def Close(self, reply, error):
        self.recorder.record(self.path, "Close", [])

        def answer():
            self.recorder.record(self.path, "Released", [])
            self.remove_from_connection()
            reply()
            return False

        if self.options.close_delay > 0:
            GLib.timeout_add(int(self.options.close_delay * 1000), answer)
        else:
            answer()


class Portal(dbus.service.Object):
    def __init__(self, bus, options, recorder):
        super().__init__(bus, PATH)
        self.bus = bus
        self.options = options
        self.recorder = recorder
        self.requests = []

    @dbus.service.method(INHIBIT, in_signature="sua{sv}", out_signature="o",
                         sender_keyword="sender")
    def Inhibit(self, window, flags, options, sender=None):
        self.recorder.record(PATH, "Inhibit",
                             [str(window), int(flags), {str(k): plain(v) for k, v in options.items()}])
        if self.options.refuse:
            raise FakeError(self.options.refuse, "refused by the fake portal")
        token = str(options.get("handle_token", "t%d" % len(self.requests)))
        path = "%s/request/%s/%s" % (PATH, sender[1:].replace(".", "_"), token)
        self.requests.append(Request(self.bus, path, self.options, self.recorder))
        return dbus.ObjectPath(path)


def main():
    parser = argparse.ArgumentParser(description="fake XDG desktop portal")
    parser.add_argument("--bus", default=os.environ.get("DBUS_SESSION_BUS_ADDRESS"))
    parser.add_argument("--record", required=True)
    parser.add_argument("--refuse")
    parser.add_argument("--close-delay", type=float, default=0.0)
    options = parser.parse_args()
    bus = fakebus.connect("fake_portal", options.bus, "DBUS_SESSION_BUS_ADDRESS")
    portal = Portal(bus, options, Recorder(options.record))
    fakebus.serve("fake_portal", bus, NAME)
    del portal


if __name__ == "__main__":
    main()
