#!/usr/bin/env python3
"""A one-minute countdown log off of the real program on a KDE Plasma desktop (a fake ksmserver
and org.kde.Shutdown on the desktop's session bus, a fake logind on its private system bus;
the real Plasma session is tried in tests/desktops):
Plasma is asked for logout() exactly once, 60 to 61 s after "Start Timer", nothing is asked of
logind but the keep-awake lock (let go before the log off), and the program ends on its own
within the few seconds it waits for the answer."""
import sys
import time

import kelvane_at as at

SETTINGS = ("[Settings]\r\nAlert=visual\r\nWarnBefore=20\r\n"
            "[CheckBoxes]\r\nAction=3\r\nWarnMe=0\r\nAutoStart=0\r\nSavePos=0\r\n"
            "TrayWhenMinimized=0\r\n[StartUp]\r\nAutoStart=0\r\n[TimeUsed]\r\nHour=0\r\nMinute=1\r\n"
            "[Font]\r\nEffectType=Shadow\r\nColor=clBlack\r\nNearColor=clBlack\r\n"
            "FarColor=clBlack\r\nDepth=2\r\n")


def main(exe):
    at.require_desktop()
    with at.FakeService("fake_logind.py") as logind, \
            at.FakeService("fake_session_manager.py", "--desktop", "kde"), \
            at.FakeService("fake_session_manager.py", "--desktop", "kde-shutdown") as plasma, \
            at.Kelvane(exe, settings=SETTINGS) as program:
        window = program.window()
        at.find(window, "label", "LogOff")
        start = at.find(window, "push button", "Start Timer")
        before = time.time()
        at.press(start)
        after = time.time()
        at.find(window, "label", "00 : 00 : 58", timeout=4)

        logouts = at.wait_until(lambda: plasma.calls("logout"), 65, "KDE's logout()")
        ended = at.wait_until(lambda: program.process.poll() is not None, 8, "the program's end")
        assert ended and program.process.returncode == 0, program.process.returncode
        assert len(plasma.calls()) == 1, plasma.calls()
        elapsed_min = logouts[0]["time"] - after
        elapsed_max = logouts[0]["time"] - before
        print("logout() %.3f..%.3f s after the start" % (elapsed_min, elapsed_max))
        assert elapsed_max >= 60.0 and elapsed_min <= 61.05, (elapsed_min, elapsed_max)

        asked = [c["method"] for c in logind.calls() if not c["method"].startswith("Can")]
        assert asked == ["Inhibit", "InhibitReleased"], asked
        assert logind.calls("Inhibit")[0]["args"][0] == "idle", logind.calls("Inhibit")
        assert logind.calls("InhibitReleased")[0]["time"] <= logouts[0]["time"] + 0.5
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
