#!/usr/bin/env python3
"""The real program waiting for a trigger handed over by a later start, on the headless desktop
with a fake logind on its private system bus, to the power call:

- a program that ends: `--shutdown --when-ends PID` of a real child process; --status says
  what is awaited; the child's end brings the alert with its lead time, then one PowerOff;
- the user away: `--logoff --when-idle 1m` against the X server's real idle count; input
  (xdotool) during the wait sets it back, and the log off comes a minute after the last input,
  never before;
- a clock time two hours ahead (`--shutdown --at HH:MM`) while the program's wall clock jumps
  three hours (libfaketime, as a resume from suspend looks to it): the alert comes at once with
  its lead time, then one PowerOff;
- a quiet computer: the program in a network namespace of its own, wired by a veth pair to a
  second one that sends it about 400 KB/s; `--shutdown --when-quiet net=50KB/s,for=1m` waits
  while the traffic lasts and acts a minute after it stopped, never before (the traffic stays
  between the two namespaces: nothing leaves the machine);
- a bad trigger is refused with its one-line reason and exit status 2, a program that does not
  run with status 1, and the countdown stays as it was.
"""
import os
import subprocess
import sys
import tempfile
import time

import kelvane_at as at

SETTINGS = ("[Settings]\r\nAlert=visual\r\nWarnBefore=3\r\nAlertWAV=\r\n"
            "[CheckBoxes]\r\nWarnMe=1\r\nAutoStart=0\r\nSavePos=0\r\nTrayWhenMinimized=0\r\n"
            "[StartUp]\r\nAutoStart=0\r\n[TimeUsed]\r\nHour=0\r\nMinute=5\r\n"
            "[Font]\r\nEffectType=Shadow\r\nColor=clBlack\r\nNearColor=clBlack\r\n"
            "FarColor=clBlack\r\nDepth=2\r\n")


def later_start(program, *args):
    """A later start of the same program: its exit status and output."""
    done = subprocess.run([program.exe] + list(args), cwd=program.dir, env=program.env,
                          capture_output=True, text=True, timeout=20)
    return done.returncode, done.stdout.strip(), done.stderr.strip()


def shown_alert(program):
    state = at._state("STATE_SHOWING")
    return [w for w in program.application() if w is not None and w.name == "Alert !" and
            w.getState().contains(state)]


def program_ends(exe):
    child = subprocess.Popen(["sleep", "600"])
    try:
        with at.FakeService("fake_logind.py") as logind, \
                at.Kelvane(exe, settings=SETTINGS) as program:
            window = program.window()
            code, out, err = later_start(program, "--shutdown", "--when-ends", str(child.pid))
            assert (code, err) == (0, ""), (code, out, err)
            status = later_start(program, "--status")
            print("status: %r" % (status,))
            assert status[1] == "shutdown: waiting for process %d to end" % child.pid, status
            at.find(window, "label", "waiting for process %d to end" % child.pid, timeout=5)
            time.sleep(2)
            assert not logind.calls("PowerOff") and not shown_alert(program)

            child.terminate()
            child.wait(5)
            ended = time.time()
            at.wait_until(lambda: shown_alert(program), 5, "the alert after the program's end")
            power_offs = at.wait_until(lambda: logind.calls("PowerOff"), 10, "PowerOff")
            waited = power_offs[0]["time"] - ended
            print("PowerOff %.2f s after the program's end (lead time 3 s)" % waited)
            assert 2.5 <= waited <= 5.5, waited
            time.sleep(1.5)
            assert len(logind.calls("PowerOff")) == 1, logind.calls("PowerOff")
    finally:
        if child.poll() is None:
            child.kill()


def user_away(exe):
    with at.FakeService("fake_logind.py") as logind, at.Kelvane(exe, settings=SETTINGS) as program:
        program.window()
        subprocess.run(["xdotool", "mousemove", "20", "20"], check=True)
        code, out, err = later_start(program, "--logoff", "--when-idle", "1m")
        assert (code, err) == (0, ""), (code, out, err)
        status = later_start(program, "--status")[1]
        print("status: %r" % status)
        assert status.startswith("logoff: idle 0 of 1 min"), status
        time.sleep(30)
        subprocess.run(["xdotool", "mousemove", "40", "40"], check=True)
        last_input = time.time()
        assert not logind.calls("TerminateSession")
        ends = at.wait_until(lambda: logind.calls("TerminateSession"), 75, "the log off")
        waited = ends[0]["time"] - last_input
        print("log off %.1f s after the last input (1 min away, lead time 3 s)" % waited)
        # A minute of no input, found within the two-second poll, then the 3 s lead time.
        assert 62.5 <= waited <= 68, waited


FAKETIME = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"


def clock_time_across_a_sleep(exe):
    if not os.path.exists(FAKETIME):
        print("faketime is missing: no clock-time case")
        return
    offset = tempfile.NamedTemporaryFile("w", suffix=".faketime", delete=False)
    offset.write("+0\n")
    offset.close()
    env = {"LD_PRELOAD": FAKETIME, "FAKETIME_TIMESTAMP_FILE": offset.name,
           "FAKETIME_CACHE_DURATION": "1", "FAKETIME_DONT_FAKE_MONOTONIC": "1"}
    try:
        with at.FakeService("fake_logind.py") as logind, \
                at.Kelvane(exe, settings=SETTINGS, env=env) as program:
            program.window()
            target = time.localtime(time.time() + 2 * 3600 + 60)
            at_time = "%d:%02d" % (target.tm_hour, target.tm_min)
            code, out, err = later_start(program, "--shutdown", "--at", at_time)
            assert (code, err) == (0, ""), (code, out, err)
            status = later_start(program, "--status")[1]
            print("at %s: %r" % (at_time, status))
            assert status.startswith("shutdown: 02 : 0") or status.startswith("shutdown: 01 : 5"), \
                status
            time.sleep(3)
            assert not shown_alert(program) and not logind.calls("PowerOff")

            with open(offset.name, "w") as f:  # three hours asleep: the time has passed
                f.write("+3h\n")
            jumped = time.time()
            at.wait_until(lambda: shown_alert(program), 6, "the alert once the time has passed")
            power_offs = at.wait_until(lambda: logind.calls("PowerOff"), 10, "PowerOff")
            waited = power_offs[0]["time"] - jumped
            print("PowerOff %.2f s after the clock's jump (lead time 3 s)" % waited)
            assert 2.5 <= waited <= 8, waited
            time.sleep(1.5)
            assert len(logind.calls("PowerOff")) == 1, logind.calls("PowerOff")
    finally:
        os.unlink(offset.name)


class TwoNamespaces:
    """Network namespaces A (the program's) and B (the sender's), joined by a veth pair."""

    A, B = "kelvane-quiet-a", "kelvane-quiet-b"
    ADDRESS_A = "10.231.7.1"

    @staticmethod
    def available():
        return os.geteuid() == 0 and subprocess.run(
            ["ip", "netns", "list"], capture_output=True).returncode == 0

    def __enter__(self):
        self.__exit__()
        ip = lambda *args: subprocess.run(["ip"] + list(args), check=True)
        ip("netns", "add", self.A)
        ip("netns", "add", self.B)
        ip("link", "add", "kq-a", "netns", self.A, "type", "veth", "peer", "name", "kq-b",
           "netns", self.B)
        for space, device, address in ((self.A, "kq-a", self.ADDRESS_A),
                                       (self.B, "kq-b", "10.231.7.2")):
            ip("-n", space, "addr", "add", address + "/30", "dev", device)
            ip("-n", space, "link", "set", device, "up")
            ip("-n", space, "link", "set", "lo", "up")
        return self

    def send(self, seconds, bytes_per_second=400 * 1024):
        """Sends UDP to A from B for `seconds`, in the background."""
        code = ("import socket, time\n"
                "s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)\n"
                "end = time.monotonic() + %f\n"
                "while time.monotonic() < end:\n"
                "    for _ in range(%d): s.sendto(b'x' * 1024, ('%s', 9))\n"
                "    time.sleep(0.1)\n" % (seconds, bytes_per_second // 10240, self.ADDRESS_A))
        return subprocess.Popen(["ip", "netns", "exec", self.B, "/usr/bin/python3", "-c", code])

    def __exit__(self, *exc):
        for space in (self.A, self.B):
            subprocess.run(["ip", "netns", "del", space], capture_output=True)
        return False


def quiet_computer(exe):
    if not TwoNamespaces.available():
        print("not root or no ip netns: no quiet case")
        return
    with TwoNamespaces() as spaces, at.FakeService("fake_logind.py") as logind, \
            at.Kelvane(exe, settings=SETTINGS,
                       launcher=["ip", "netns", "exec", TwoNamespaces.A]) as program:
        program.window()
        sender = spaces.send(30)
        time.sleep(3)
        code, out, err = later_start(program, "--shutdown", "--when-quiet", "net=50KB/s,for=1m")
        assert (code, err) == (0, ""), (code, out, err)
        time.sleep(5)
        status = later_start(program, "--status")[1]
        print("while it sends: %r" % status)
        assert status.startswith("shutdown: quiet 0 of 1 min: network "), status
        assert "KB/s" in status, status
        sender.wait(40)
        quiet_since = time.time()
        power_offs = at.wait_until(lambda: logind.calls("PowerOff"), 80, "PowerOff")
        waited = power_offs[0]["time"] - quiet_since
        print("PowerOff %.1f s after the traffic stopped (1 min quiet, 2 s samples, 3 s lead)"
              % waited)
        assert 60 <= waited <= 68, waited


def refusals(exe):
    with at.Kelvane(exe, settings=SETTINGS) as program:
        window = program.window()
        code, out, err = later_start(program, "--shutdown", "--when-quiet", "cpu=5%")
        assert code == 2 and err == ("kelvane: --when-quiet: 'for' is missing: how long it must "
                                     "stay quiet, such as for=5m"), (code, err)
        code, out, err = later_start(program, "--reboot", "--when-ends", "no-such-program-here")
        print("not running: %r" % ((code, err),))
        assert code == 1 and "no-such-program-here" in err, (code, err)
        at.find(window, "label", "<< Timer stopped >>", timeout=2)
        assert later_start(program, "--status")[1] == "Timer stopped"


def main(exe):
    at.require_desktop()
    refusals(exe)
    clock_time_across_a_sleep(exe)
    program_ends(exe)
    quiet_computer(exe)
    user_away(exe)
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
