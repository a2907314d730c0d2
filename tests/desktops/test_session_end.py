#!/usr/bin/env python3
"""Shut down, reboot and log off of the real program, by countdown and by Quick Action, in a
real desktop session (GNOME, KDE Plasma or Xfce; desktop_lab.py), and what the desktop's own
session manager then did:

- the session's programs were asked to save and then to end (the witness got SaveYourself and
  Die), and no second confirmation was asked for (GNOME: no end-session dialog);
- the program asked the session manager within 1 s of the deadline (the countdown's last tick,
  the choice of the menu item), and the power off or reboot reached logind from the desktop's
  side, never from the program; a log off asked logind for nothing;
- the program ended with status 0 when its session ended;
- GNOME: a program that objects to the end of the session is named, and nothing ends;
- a session that ends while the splash shows ends the program too;
- a session manager that dies leaves the program running and idle;
- a shut down that logind would refuse (an administrator's password, no agent to ask for it)
  is reported by the program while the session still runs, and nothing ends.

    test_session_end.py DESKTOP KELVANE SESSION_WITNESS [CASE...]

CASE: countdown-shutdown, countdown-reboot, countdown-logoff, quick-shutdown, quick-reboot,
quick-logoff, refused-shutdown, manager-dies, ends-during-splash, objected-shutdown (GNOME) (all by
default). One line per case goes to the output, for the table of the
desktop: what was called, what the real service did, and the timings.
"""
import importlib
import os
import re
import subprocess
import sys
import time

import desktop_lab
from desktop_lab import at

FAKETIME = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"
SETTINGS = ("[Settings]\r\nAlert=visual\r\nWarnBefore=2\r\nAlertWAV=\r\n"
            "[CheckBoxes]\r\nWarnMe=0\r\nAutoStart=0\r\nSavePos=0\r\nTrayWhenMinimized=0\r\n"
            "[StartUp]\r\nAutoStart=0\r\n[TimeUsed]\r\nHour=0\r\nMinute=5\r\n"
            "[Font]\r\nEffectType=Shadow\r\nColor=clBlack\r\nNearColor=clBlack\r\n"
            "FarColor=clBlack\r\nDepth=2\r\n")
QUICK_MENU = ["shutdown", "reboot", "logoff"]  # "ShutDown", "Reboot", "Log Off"
LOGIND_METHOD = {"shutdown": "PowerOff", "reboot": "Reboot", "logoff": None}
CASES = ["countdown-shutdown", "countdown-reboot", "countdown-logoff",
         "quick-shutdown", "quick-reboot", "quick-logoff", "refused-shutdown", "manager-dies",
         "ends-during-splash"]
# logind as it answers where the power off needs an administrator's password and no polkit
# agent can ask: the desktop would end the session and then fail, silently.
REFUSING_LOGIND = ["--can-power-off", "challenge", "--refuse",
                   "PowerOff=org.freedesktop.DBus.Error.InteractiveAuthorizationRequired"]


def moved_clock(seconds):
    """The environment of a program whose wall clock (only that, not its timers) is moved so
    that the next whole minute is about `seconds` away, its "HH:MM" and the clock's offset."""
    now = time.time()
    offset = (60 - seconds - now % 60) % 60
    target = round((now + offset + seconds) / 60) * 60
    env = {"LD_PRELOAD": FAKETIME, "FAKETIME": "+%.3fs" % offset,
           "FAKETIME_DONT_FAKE_MONOTONIC": "1"}
    return env, time.strftime("%H:%M", time.localtime(target)), offset, target


def start_countdown(lab, program, action, clock, offset, target):
    """Hands "--ACTION HH:MM" to the running program from a later start, as a user does; the
    real time at which the action falls due: the countdown runs from the whole seconds between
    its clock's second at the command's arrival and the clock time, and acts on the tick after
    it has shown "00 : 00 : 00"."""
    subprocess.run([program.exe, "--" + action, clock], env=program.env, check=True,
                   capture_output=True, timeout=20)
    arrived = first_call_to(lab, "io.github.kelvanepro.kelvane", ("Start",))
    assert arrived, "the command did not reach the running program"
    seconds = target - int(arrived[0] + offset)
    assert seconds >= 3, seconds
    return arrived[0] + seconds + 1


def choose_quick_action(window, action):
    """Opens the "Quick Action" menu with the mouse and picks `action` with the keyboard, as
    a user does; the time of the choice."""
    import pyatspi
    at.select_tab(window, "Main Timer")
    button = at.find(window, "push button", "Quick Action", showing=True)
    box = button.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", str(box.x + box.width // 2),
                    str(box.y + box.height // 2), "click", "1"], check=True)
    time.sleep(0.5)
    keys = ["Down"] * (QUICK_MENU.index(action) + 1)
    subprocess.run(["xdotool", "key", "--delay", "80"] + keys, check=True)
    chosen = time.time()
    subprocess.run(["xdotool", "key", "Return"], check=True)
    return chosen


def first_call_to(lab, service, methods):
    """Time and member of the program's first call to `service` on the session bus."""
    pattern = re.compile(r"method call time=([0-9.]+) .*destination=%s .*member=(\w+)"
                         % re.escape(service))
    for line in lab.read(os.path.join(lab.dir, "session-monitor.log")).splitlines():
        match = pattern.search(line)
        if match and match.group(2) in methods:
            return float(match.group(1)), match.group(2)
    return None


def shown_box(program, caption, timeout):
    """The labels of the first shown window captioned `caption`."""
    def look():
        for window in program.application():
            if window is not None and window.name == caption and \
                    window.getState().contains(at._state("STATE_SHOWING")):
                return [n.name for n in at.walk(window) if at._role(n) == "label" and n.name]
        return None
    return at.wait_until(look, timeout, "the %s box" % caption)


def refused_shutdown(desktop, exe, witness):
    """A shut down logind would refuse: the user is told while the session still runs, and
    nothing ends."""
    with desktop_lab.Lab(desktop, exe, witness, logind_options=REFUSING_LOGIND) as lab:
        program = lab.start_program(SETTINGS)
        choose_quick_action(program.window(), "shutdown")
        texts = shown_box(program, "Error", 10)
        time.sleep(2)
        saw = [message for _, message in lab.witness_saw()]
        row = {"desktop": desktop.NAME, "case": "refused-shutdown", "box": texts,
               "witness": saw[1:], "session_calls": desktop_calls(lab, desktop),
               "logind": [c["method"] for c in lab.power_calls()]}
        print("RESULT " + repr(row), flush=True)
        assert any(t.startswith("The system did not carry out PowerOff: ") and
                   "authorization" in t for t in texts), texts
        assert "Die" not in saw, saw
        assert program.process.poll() is None, "the program ended"
        assert desktop_calls(lab, desktop) == [], desktop_calls(lab, desktop)
        # (GNOME's shut down is asked of logind by the program, and refused there.)
        assert not lab.logind_calls("ShutdownProceeds"), lab.logind_calls()


def manager_dies(desktop, exe, witness):
    """A session manager that dies (no end of the session) leaves the program running, idle
    and answering."""
    with desktop_lab.Lab(desktop, exe, witness) as lab:
        program = lab.start_program(SETTINGS)
        window = program.window()
        lab.kill(desktop.MANAGER)
        time.sleep(1)
        used = cpu_seconds(program.process.pid)
        time.sleep(3)
        used = cpu_seconds(program.process.pid) - used
        print("RESULT " + repr({"desktop": desktop.NAME, "case": "manager-dies",
                                "cpu_s_in_3_s": used, "running": program.process.poll()}),
              flush=True)
        assert program.process.poll() is None, program.output()
        assert used < 0.3, used
        at.select_tab(window, "ShutDown Settings")
        at.find(window, "push button", "Save this time as default", showing=True)


def ends_during_splash(desktop, exe, witness):
    """The session ends while the program's splash shows: it ends with it, status 0."""
    with desktop_lab.Lab(desktop, exe, witness) as lab:
        program = lab.start_program(SETTINGS)
        at.wait_until(lambda: at.x_windows(name=".*", pid=program.process.pid), 10,
                      "the splash")
        asked = time.time()
        subprocess.run(["dbus-send", "--session", "--print-reply"] + desktop.END_SESSION,
                       env=lab.env, check=True, capture_output=True, timeout=10)
        at.wait_until(lambda: program.process.poll() is not None, 15,
                      "the program's end with its session")
        print("RESULT " + repr({"desktop": desktop.NAME, "case": "ends-during-splash",
                                "ended_after_s": round(time.time() - asked, 2),
                                "exit_status": program.process.returncode}), flush=True)
        assert program.process.returncode == 0, (program.process.returncode, program.output())


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def objected_shutdown(desktop, exe, witness):
    """GNOME: a program of the session objects (an inhibitor); the user is told which and why,
    and nothing ends."""
    with desktop_lab.Lab(desktop, exe, witness) as lab:
        objector = lab.launch("objector", [desktop_lab.PYTHON,
                                           os.path.join(desktop_lab.HERE, "gnome_inhibitor.py"),
                                           "org.example.Editor", "Unsaved document", "1"],
                              env=lab.session_env)
        at.wait_until(lambda: "ready" in lab.read(os.path.join(lab.dir, "objector.log")), 10,
                      "the objecting program")
        program = lab.start_program(SETTINGS)
        choose_quick_action(program.window(), "shutdown")
        texts = shown_box(program, "Error", 10)
        time.sleep(2)
        saw = [message for _, message in lab.witness_saw()]
        print("RESULT " + repr({"desktop": desktop.NAME, "case": "objected-shutdown",
                                "box": texts, "witness": saw[1:],
                                "logind": [c["method"] for c in lab.power_calls()],
                                "dialogs": desktop.dialogs(lab)}), flush=True)
        assert "The system did not carry out PowerOff: programs of the session object to " \
               "ending it: org.example.Editor (Unsaved document)" in texts, texts
        assert "Die" not in saw and objector.poll() is None, saw
        assert lab.power_calls() == [] and desktop.dialogs(lab) == [], lab.power_calls()


def desktop_calls(lab, desktop):
    """The requests of the program to the desktop's session manager."""
    methods = {m for names in desktop.REQUESTS.values() for m in names}
    pattern = re.compile(r"method call time=[0-9.]+ .*destination=%s .*member=(\w+)"
                         % re.escape(desktop.SERVICE_CALLED))
    return [m.group(1) for m in map(pattern.search, lab.read(
        os.path.join(lab.dir, "session-monitor.log")).splitlines())
        if m and m.group(1) in methods]


def run_case(desktop, exe, witness, case):
    if case == "refused-shutdown":
        refused_shutdown(desktop, exe, witness)
        return
    if case == "ends-during-splash":
        ends_during_splash(desktop, exe, witness)
        return
    if case == "objected-shutdown":
        objected_shutdown(desktop, exe, witness)
        return
    if case == "manager-dies":
        manager_dies(desktop, exe, witness)
        return
    how, action = case.split("-")
    with desktop_lab.Lab(desktop, exe, witness) as lab:
        if how == "countdown":
            env, clock, offset, target = moved_clock(12)
            program = lab.start_program(SETTINGS, env=env)
            program.window()
            deadline = start_countdown(lab, program, action, clock, offset, target)
        else:
            program = lab.start_program(SETTINGS)
            deadline = choose_quick_action(program.window(), action)

        ended = at.wait_until(lambda: program.process.poll() is not None, 40,
                              "the program's end with its session")
        status = program.process.returncode
        method = LOGIND_METHOD[action]
        if method:
            at.wait_until(lambda: lab.logind_calls(method), 15, "logind's %s" % method)
        else:
            at.wait_until(lambda: lab.ended(desktop.MANAGER), 15, "the end of the session")
        time.sleep(0.5)  # anything more that would come

        asked = first_call_to(lab, desktop.SERVICE_CALLED, desktop.REQUESTS[action])
        saw = [message for _, message in lab.witness_saw()]
        power = lab.power_calls()
        row = {
            "desktop": desktop.NAME, "case": case,
            "asked": asked[1] if asked else None,
            "asked_after_s": round(asked[0] - deadline, 3) if asked else None,
            "witness": saw[1:],
            "logind": ["%s%s by %s, %.3f s after the deadline"
                       % (c["method"], c["args"], c["caller"], c["time"] - deadline)
                       for c in power],
            "exit_status": status,
            "guards": lab.guard_calls(),
        }
        print("RESULT " + repr(row), flush=True)

        assert ended and status == 0, (status, program.output())
        assert asked is not None, "the program did not ask %s" % desktop.SERVICE_CALLED
        # The tick timer may fire its ticks a little early (coarse timers: up to 5 %).
        assert -0.25 <= asked[0] - deadline <= 1.0, asked[0] - deadline
        assert any(m.startswith("SaveYourself") for m in saw) and "Die" in saw, saw
        assert not lab.guard_calls(), lab.guard_calls()
        if method:
            assert [c["method"] for c in power] == [method], power
            assert power[0]["caller"] in desktop.POWER_CALLERS, power[0]
        else:
            assert power == [], power
        desktop.check(lab, action)


def main():
    name, exe, witness = sys.argv[1:4]
    cases = sys.argv[4:] or CASES + getattr(importlib.import_module(name), "MORE_CASES", [])
    sys.path.insert(0, desktop_lab.HERE)
    desktop = importlib.import_module(name)
    desktop_lab.enter_namespace()
    why = desktop.available()
    if why:
        desktop_lab.skip("%s cannot run here: %s" % (name, why))
    if not os.path.exists(FAKETIME):
        desktop_lab.skip("%s is missing (package faketime)" % FAKETIME)
    if len(cases) == 1:
        run_case(desktop, exe, witness, cases[0])
        return
    # One process a case: the accessibility library keeps the first session bus it saw.
    failed = []
    for case in cases:
        done = subprocess.run([desktop_lab.PYTHON, os.path.abspath(__file__), name, exe,
                               witness, case])
        if done.returncode != 0:
            failed.append(case)
    if failed:
        sys.exit("failed: " + ", ".join(failed))
    print("ok")


if __name__ == "__main__":
    main()
