#!/usr/bin/env python3
"""The spoken warning of the real program with speech-dispatcher stopped, nobody at the
machine: at the lead time the Error box says what failed ("Could not speak through
speech-dispatcher: ..."), the countdown goes on behind the open box, and the shut down comes
on time, 60 to 61.5 s after the start of a one-minute countdown."""
import os
import subprocess
import sys
import time

import kelvane_at as at

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
DESKTOP = os.path.join(ROOT, "scripts", "headless-desktop")

SETTINGS = ("[Settings]\r\nAlert=voice\r\nWarnBefore=58\r\n"
            "[CheckBoxes]\r\nWarnMe=1\r\nAutoStart=0\r\nSavePos=0\r\nTrayWhenMinimized=0\r\n"
            "[StartUp]\r\nAutoStart=0\r\n[TimeUsed]\r\nHour=0\r\nMinute=1\r\n"
            "[Font]\r\nEffectType=Shadow\r\nColor=clBlack\r\nNearColor=clBlack\r\n"
            "FarColor=clBlack\r\nDepth=2\r\n")


def speech(command):
    subprocess.run([DESKTOP, command, os.environ["KELVANE_DESKTOP"]], check=True,
                   stdout=subprocess.DEVNULL)


def main(exe):
    at.require_desktop()
    speech("stop-speech")
    try:
        with at.FakeService("fake_logind.py") as logind, \
                at.Kelvane(exe, settings=SETTINGS) as program:
            window = program.window()
            start = at.find(window, "push button", "Start Timer")
            before = time.time()
            at.press(start)
            after = time.time()
            box = at.wait_until(
                lambda: [w for w in program.application() if w is not None and w.name == "Error"],
                10, "the Error box")[0]
            text = [n.name for n in at.walk(box) if at._role(n) == "label"]
            assert any(t.startswith("Could not speak through speech-dispatcher: speech-dispatcher "
                                    "does not answer at ") for t in text), text
            # Nobody closes the box; the countdown goes on behind it.
            at.find(window, "label", "00 : 00 : 55", timeout=5)
            power_offs = at.wait_until(lambda: logind.calls("PowerOff"), 65, "PowerOff")
            elapsed_min = power_offs[0]["time"] - after
            elapsed_max = power_offs[0]["time"] - before
            print("PowerOff %.3f..%.3f s after the start, the box still open" %
                  (elapsed_min, elapsed_max))
            assert elapsed_max >= 60.0 and elapsed_min <= 61.5, (elapsed_min, elapsed_max)
            assert any(w is not None and w.name == "Error" for w in program.application())
    finally:
        speech("start-speech")
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
