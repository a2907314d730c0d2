#!/usr/bin/env python3
"""A fake systemd-logind for tests: it owns org.freedesktop.login1 on a PRIVATE bus, answers
like logind's Manager, records every method call and never does anything real.

Usage (needs /usr/bin/python3 with python3-dbus and python3-gi):

    fake_logind.py --record FILE [options]

The bus is --bus ADDRESS, else $DBUS_SYSTEM_BUS_ADDRESS. It refuses to start without one, and
refuses the machine's real system bus, so it can never stand in for (or beside) the real
logind. It prints "ready" on stdout once it owns the name, and runs until SIGTERM/SIGINT.

Objects: /org/freedesktop/login1 (org.freedesktop.login1.Manager) with PowerOff, Reboot,
Halt, Suspend, Hibernate (each b interactive), CanPowerOff, CanReboot, CanSuspend,
CanHibernate (-> s), TerminateSession(s), LockSession(s), GetSessionByPID(u) -> o, ListInhibitors ->
a(ssssuu), Inhibit(s what, s who, s why, s mode) -> h; and the session object it hands out
(org.freedesktop.login1.Session Terminate(), property Id).

Inhibit hands out one end of a pipe as the lock; when the caller closes its last copy the
record gets {"method": "InhibitReleased", "args": [what, who]}, as logind would drop the lock.

A PowerOff or Reboot it accepts is announced as logind does: the signal PrepareForShutdown(true)
right after the answer; where "shutdown" delay locks are held, it waits for them to go (at most
--inhibit-delay-max seconds, logind's InhibitDelayMaxSec) and records {"method":
"ShutdownProceeds", "args": [method, seconds waited]}, the moment logind would go on.

Options:
  --record FILE          append one JSON line per method call, written when the call arrives:
                         {"time": unix seconds, "object": path, "interface": name,
                          "method": name, "args": [...]}
  --can-power-off ANSWER  answer of CanPowerOff: yes (default), no, challenge, na
  --can-reboot ANSWER     likewise CanReboot
  --can-suspend ANSWER    likewise CanSuspend
  --can-hibernate ANSWER  likewise CanHibernate
  --refuse [METHOD=]ERROR refuse METHOD (any method of the Manager when no METHOD is given)
                         with the D-Bus error ERROR, e.g.
                         PowerOff=org.freedesktop.login1.BlockedByInhibitorLock; repeatable
  --refuse-message TEXT  the message of those errors
  --delay SECONDS        wait this long before answering PowerOff, Reboot, Halt, Suspend,
                         Hibernate and TerminateSession, as logind does while polkit asks
  --no-self              answer TerminateSession("self") with NoSuchSession, as logind
                         versions without the "self" name do
  --session-id ID        the id of the caller's session (default c1); GetSessionByPID answers
                         /org/freedesktop/login1/session/ID
  --no-session           the caller belongs to no session: LockSession("") fails with
                         org.freedesktop.login1.NoSessionForPID, as logind answers a process
                         outside any session (a container, a service)
  --inhibit-delay-max SECONDS  how long delay locks may hold a shutdown back (default 5)
  --inhibitor "WHAT|WHO|WHY|MODE"  an entry of ListInhibitors (uid 0, pid 1), e.g.
                         "shutdown:sleep|backup|Nightly backup|block"; repeatable

Example, on a headless desktop's private system bus:
    eval "$(scripts/headless-desktop env DIR)"
    /usr/bin/python3 tests/support/dbus/fake_logind.py --record calls.jsonl &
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

MANAGER = "org.freedesktop.login1.Manager"
SESSION = "org.freedesktop.login1.Session"
PROPERTIES = "org.freedesktop.DBus.Properties"
DELAYED = {"PowerOff", "Reboot", "Halt", "Suspend", "Hibernate", "TerminateSession"}


def parse_args():
    parser = argparse.ArgumentParser(description="fake systemd-logind on a private bus")
    parser.add_argument("--bus", default=os.environ.get("DBUS_SYSTEM_BUS_ADDRESS"))
    parser.add_argument("--record", required=True)
    answers = ("yes", "no", "challenge", "na")
    for name in ("power-off", "reboot", "suspend", "hibernate"):
        parser.add_argument("--can-" + name, default="yes", choices=answers)
    parser.add_argument("--refuse", action="append", default=[])
    parser.add_argument("--refuse-message", default="refused by the fake logind")
    parser.add_argument("--delay", type=float, default=0.0)
    parser.add_argument("--no-self", action="store_true")
    parser.add_argument("--no-session", action="store_true")
    parser.add_argument("--session-id", default="c1")
    parser.add_argument("--inhibitor", action="append", default=[])
    parser.add_argument("--inhibit-delay-max", type=float, default=5.0)
    return parser.parse_args()




class Recorder:
    def __init__(self, path):
        self.file = open(path, "a", buffering=1, encoding="utf-8")

    def record(self, obj, interface, method, args):
        line = {"time": time.time(), "object": obj, "interface": interface, "method": method,
                "args": plain(list(args))}
        self.file.write(json.dumps(line) + "\n")
        self.file.flush()


class Session(dbus.service.Object):
    def __init__(self, bus, path, session_id, recorder):
        super().__init__(bus, path)
        self.path = path
        self.session_id = session_id
        self.recorder = recorder

    @dbus.service.method(SESSION, in_signature="", out_signature="")
    def Terminate(self):
        self.recorder.record(self.path, SESSION, "Terminate", [])

    @dbus.service.method(PROPERTIES, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        self.recorder.record(self.path, PROPERTIES, "Get", [interface, name])
        if interface == SESSION and name == "Id":
            return dbus.String(self.session_id)
        raise FakeError("org.freedesktop.DBus.Error.UnknownProperty", "no property " + name)


class Manager(dbus.service.Object):
    PATH = "/org/freedesktop/login1"

    def __init__(self, bus, options, recorder):
        super().__init__(bus, self.PATH)
        self.options = options
        self.recorder = recorder
        self.refusals = {}
        for refusal in options.refuse:
            method, _, error = refusal.rpartition("=")
            self.refusals[method or "*"] = error
        self.session_path = "/org/freedesktop/login1/session/" + options.session_id
        self.session = Session(bus, self.session_path, options.session_id, recorder)
        self.delay_locks = set()  # ids of the "shutdown" delay locks handed out and held
        self.next_lock = 0

    def begin(self, method, args):
        """Records the call; returns the error to answer with, or None."""
        self.recorder.record(self.PATH, MANAGER, method, args)
        error = self.refusals.get(method, self.refusals.get("*"))
        return FakeError(error, self.options.refuse_message) if error else None

    def answer(self, method, reply, error, failure, value=None):
        def send():
            if failure is not None:
                error(failure)
            elif value is None:
                reply()
            else:
                reply(value)
            return False

        if method in DELAYED and self.options.delay > 0:
            GLib.timeout_add(int(self.options.delay * 1000), send)
        else:
            send()

    def action(self, method, args, reply, error):
        failure = self.begin(method, args)
        self.answer(method, reply, error, failure)
        if failure is None and method in ("PowerOff", "Reboot"):
            delay = self.options.delay if self.options.delay > 0 else 0
            GLib.timeout_add(int(delay * 1000), lambda: self.announce_shutdown(method))

    @dbus.service.signal(MANAGER, signature="b")
    def PrepareForShutdown(self, starting):
        pass

    def announce_shutdown(self, method):
        self.PrepareForShutdown(True)
        if not self.delay_locks:
            return False  # logind goes on at once; nothing to write down
        began = time.monotonic()

        def proceed():
            waited = time.monotonic() - began
            if self.delay_locks and waited < self.options.inhibit_delay_max:
                return True
            self.recorder.record(self.PATH, MANAGER, "ShutdownProceeds",
                                 [method, round(waited, 3)])
            return False

        GLib.timeout_add(20, proceed)
        return False

    @dbus.service.method(MANAGER, in_signature="b", out_signature="",
                         async_callbacks=("reply", "error"))
    def PowerOff(self, interactive, reply, error):
        self.action("PowerOff", [interactive], reply, error)

    @dbus.service.method(MANAGER, in_signature="b", out_signature="",
                         async_callbacks=("reply", "error"))
    def Reboot(self, interactive, reply, error):
        self.action("Reboot", [interactive], reply, error)

    @dbus.service.method(MANAGER, in_signature="b", out_signature="",
                         async_callbacks=("reply", "error"))
    def Halt(self, interactive, reply, error):
        self.action("Halt", [interactive], reply, error)

    @dbus.service.method(MANAGER, in_signature="b", out_signature="",
                         async_callbacks=("reply", "error"))
    def Suspend(self, interactive, reply, error):
        self.action("Suspend", [interactive], reply, error)

    @dbus.service.method(MANAGER, in_signature="b", out_signature="",
                         async_callbacks=("reply", "error"))
    def Hibernate(self, interactive, reply, error):
        self.action("Hibernate", [interactive], reply, error)

    @dbus.service.method(MANAGER, in_signature="s", out_signature="",
                         async_callbacks=("reply", "error"))
    def TerminateSession(self, session_id, reply, error):
        failure = self.begin("TerminateSession", [session_id])
        if failure is None and session_id == "self" and self.options.no_self:
            failure = FakeError("org.freedesktop.login1.NoSuchSession", "No session 'self' known")
        self.answer("TerminateSession", reply, error, failure)

    @dbus.service.method(MANAGER, in_signature="s", out_signature="")
    def LockSession(self, session_id):
        # The empty name is the caller's own session.
        failure = self.begin("LockSession", [session_id])
        if failure is None and session_id == "" and self.options.no_session:
            failure = FakeError("org.freedesktop.login1.NoSessionForPID",
                                "Caller does not belong to any known session")
        if failure is not None:
            raise failure

    @dbus.service.method(MANAGER, in_signature="u", out_signature="o")
    def GetSessionByPID(self, pid):
        failure = self.begin("GetSessionByPID", [pid])
        if failure is not None:
            raise failure
        return dbus.ObjectPath(self.session_path)

    def can(self, method, answer):
        failure = self.begin(method, [])
        if failure is not None:
            raise failure
        return answer

    @dbus.service.method(MANAGER, in_signature="", out_signature="s")
    def CanPowerOff(self):
        return self.can("CanPowerOff", self.options.can_power_off)

    @dbus.service.method(MANAGER, in_signature="", out_signature="s")
    def CanReboot(self):
        return self.can("CanReboot", self.options.can_reboot)

    @dbus.service.method(MANAGER, in_signature="", out_signature="s")
    def CanSuspend(self):
        return self.can("CanSuspend", self.options.can_suspend)

    @dbus.service.method(MANAGER, in_signature="", out_signature="s")
    def CanHibernate(self):
        return self.can("CanHibernate", self.options.can_hibernate)

    @dbus.service.method(MANAGER, in_signature="ssss", out_signature="h")
    def Inhibit(self, what, who, why, mode):
        failure = self.begin("Inhibit", [what, who, why, mode])
        if failure is not None:
            raise failure
        kept, handed = os.pipe()
        lock = dbus.types.UnixFd(handed)  # a copy of its own
        os.close(handed)
        self.next_lock += 1
        number = self.next_lock
        if mode == "delay" and "shutdown" in what.split(":"):
            self.delay_locks.add(number)

        def released(fd, _condition):
            self.delay_locks.discard(number)
            self.recorder.record(self.PATH, MANAGER, "InhibitReleased", [what, who])
            os.close(fd)
            return False

        GLib.unix_fd_add_full(GLib.PRIORITY_DEFAULT, kept, GLib.IOCondition.HUP, released)
        return lock

    @dbus.service.method(MANAGER, in_signature="", out_signature="a(ssssuu)")
    def ListInhibitors(self):
        failure = self.begin("ListInhibitors", [])
        if failure is not None:
            raise failure
        entries = []
        for inhibitor in self.options.inhibitor:
            what, who, why, mode = inhibitor.split("|", 3)
            entries.append((what, who, why, mode, dbus.UInt32(0), dbus.UInt32(1)))
        return dbus.Array(entries, signature="(ssssuu)")


def main():
    options = parse_args()
    bus = fakebus.connect("fake_logind", options.bus, "DBUS_SYSTEM_BUS_ADDRESS", system_bus=True)
    # The objects exist before the name, so a client that sees the name finds them.
    manager = Manager(bus, options, Recorder(options.record))
    fakebus.serve("fake_logind", bus, "org.freedesktop.login1")
    del manager


if __name__ == "__main__":
    main()
