#!/usr/bin/env python3
"""The services that carry out the power action fail the real program at the action.

- logind and the session manager gone at the moment a countdown ends: an Error box says the
  action was not done, the window goes on answering, and nothing is asked again once the
  services are back.
- logind answering only after 30 s, then refusing: the window answers and paints all along,
  the refusal is shown once it comes, and PowerOff was asked once.
- the session manager answering only after 30 s: the window answers all along, no box, and
  neither a second Shutdown nor a PowerOff behind its back.
"""
import sys
import time

import faults
from faults import at

NOT_DONE = ("Unable to modify security rights for shutdown privileges.",
            "The system did not carry out PowerOff: ")
POWER_CALLS = ("PowerOff", "Reboot", "Halt", "Suspend", "Hibernate", "TerminateSession",
               "Shutdown", "Logout")


def actions(*services):
    return [c for s in services for c in s.calls() if c["method"] in POWER_CALLS]


def countdown(exe, seconds=20):
    """The program, to be started: it starts counting down `seconds` to a shut down."""
    args, env = faults.short_countdown("--shutdown", seconds)
    return at.Kelvane(exe, settings=faults.settings(minute=5), env=env, args=args)


def services_gone_at_the_action(exe):
    logind = at.FakeService("fake_logind.py").__enter__()
    gnome = at.FakeService("fake_session_manager.py", "--desktop", "gnome").__enter__()
    program = countdown(exe).start()
    try:
        window = program.window()
        at.find(window, "label", "00 : 00 : 01", timeout=40)
        for service in (logind, gnome):
            service.process.kill()
            service.process.wait(5)
        texts, box = faults.message_box(program, "Error", timeout=10)
        print("gone: %s" % texts)
        assert any(t.startswith(NOT_DONE) for t in texts), texts
        at.find(window, "label", "<< Timer stopped >>", timeout=2)
        faults.window_answers(window)
        # Back again: nothing is asked of them.
        with at.FakeService("fake_logind.py") as logind_again, \
                at.FakeService("fake_session_manager.py", "--desktop", "gnome") as gnome_again:
            time.sleep(3)
            assert actions(logind_again, gnome_again) == [], actions(logind_again, gnome_again)
        assert actions(logind, gnome) == [], actions(logind, gnome)
    finally:
        program.__exit__(None, None, None)
        logind.__exit__(None, None, None)
        gnome.__exit__(None, None, None)


def wait_for_a_late_answer(program, window, delay, asked_at):
    """Keeps asking the window to answer and paint until `delay` seconds after `asked_at`;
    the slowest answer."""
    slowest = 0.0
    repainted = False
    while time.time() < asked_at + delay - 3:
        slowest = max(slowest, faults.window_answers(window))
        repainted = repainted or faults.repaints(window)
        assert not faults.shown_windows(program, "Error"), "a box before the answer came"
        time.sleep(1)
    assert repainted
    return slowest


def logind_answers_late(exe):
    delay = 30
    with at.FakeService("fake_logind.py", "--delay", str(delay), "--refuse",
                        "PowerOff=org.freedesktop.login1.BlockedByInhibitorLock",
                        "--refuse-message", "Operation inhibited by \"backup\"") as logind, \
            countdown(exe) as program:
        window = program.window()
        power_offs = at.wait_until(lambda: logind.calls("PowerOff"), 40, "PowerOff")
        slowest = wait_for_a_late_answer(program, window, delay, power_offs[0]["time"])
        texts, _ = faults.message_box(program, "Error", timeout=10)
        print("logind after %d s: %s (the window answered within %.2f s)" %
              (delay, texts, slowest))
        assert any(t.startswith("The system did not carry out PowerOff: another program is "
                                "blocking it with an inhibitor lock") for t in texts), texts
        assert len(logind.calls("PowerOff")) == 1, logind.calls("PowerOff")


def session_manager_answers_late(exe):
    delay = 30
    with at.FakeService("fake_logind.py") as logind, \
            at.FakeService("fake_session_manager.py", "--desktop", "xfce",
                           "--delay", str(delay)) as xfce, \
            countdown(exe) as program:
        window = program.window()
        shutdowns = at.wait_until(lambda: xfce.calls("Shutdown"), 40, "Xfce's Shutdown()")
        slowest = wait_for_a_late_answer(program, window, delay, shutdowns[0]["time"])
        time.sleep(5)  # past the answer
        print("session manager after %d s: the window answered within %.2f s" % (delay, slowest))
        assert not faults.shown_windows(program, "Error")
        assert actions(logind, xfce) == shutdowns, actions(logind, xfce)


def main(exe):
    at.require_desktop()
    services_gone_at_the_action(exe)
    logind_answers_late(exe)
    session_manager_answers_late(exe)
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
