#!/usr/bin/env python3
"""A fake polkit authority for tests: it owns org.freedesktop.PolicyKit1 on a PRIVATE system
bus, records CheckAuthorization calls and answers them as told, as polkitd answers once its
authentication agent has asked the user (or found no agent to ask).

Usage (needs /usr/bin/python3 with python3-dbus and python3-gi):

    fake_polkit.py --record FILE [--answer authorized|dismissed|denied]

The bus is --bus ADDRESS, else $DBUS_SYSTEM_BUS_ADDRESS; it refuses the machine's real system
bus. It prints "ready" once it owns the name, and runs until SIGTERM/SIGINT.

  /org/freedesktop/PolicyKit1/Authority  org.freedesktop.PolicyKit1.Authority
    CheckAuthorization((sa{sv}) subject, s action_id, a{ss} details, u flags,
                       s cancellation_id) -> (b is_authorized, b is_challenge, a{ss} details)
  authorized: (true, false, {}); dismissed: the user closed the agent's dialog,
  (false, true, {"polkit.dismissed": "true"}); denied: (false, false, {}).
The record's args are [subject kind, action_id, flags].
"""
import argparse
import json
import os
import time

import dbus
import dbus.service

import fakebus

AUTHORITY = "org.freedesktop.PolicyKit1.Authority"
ANSWERS = {
    "authorized": (True, False, {}),
    "dismissed": (False, True, {"polkit.dismissed": "true"}),
    "denied": (False, False, {}),
}


class Authority(dbus.service.Object):
    PATH = "/org/freedesktop/PolicyKit1/Authority"

    def __init__(self, bus, options):
        super().__init__(bus, self.PATH)
        self.options = options
        self.records = open(options.record, "a", buffering=1, encoding="utf-8")

    @dbus.service.method(AUTHORITY, in_signature="(sa{sv})sa{ss}us", out_signature="(bba{ss})")
    def CheckAuthorization(self, subject, action_id, details, flags, cancellation_id):
        line = {"time": time.time(), "object": self.PATH, "interface": AUTHORITY,
                "method": "CheckAuthorization",
                "args": [str(subject[0]), str(action_id), int(flags)]}
        self.records.write(json.dumps(line) + "\n")
        authorized, challenge, answer_details = ANSWERS[self.options.answer]
        return (dbus.Boolean(authorized), dbus.Boolean(challenge),
                dbus.Dictionary(answer_details, signature="ss"))


def main():
    parser = argparse.ArgumentParser(description="fake polkit authority on a private bus")
    parser.add_argument("--bus", default=os.environ.get("DBUS_SYSTEM_BUS_ADDRESS"))
    parser.add_argument("--record", required=True)
    parser.add_argument("--answer", default="authorized", choices=sorted(ANSWERS))
    options = parser.parse_args()
    bus = fakebus.connect("fake_polkit", options.bus, "DBUS_SYSTEM_BUS_ADDRESS", system_bus=True)
    authority = Authority(bus, options)
    fakebus.serve("fake_polkit", bus, "org.freedesktop.PolicyKit1")
    del authority


if __name__ == "__main__":
    main()
