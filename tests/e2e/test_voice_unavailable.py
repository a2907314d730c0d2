#!/usr/bin/env python3
"""The spoken warning of the real program with speech-dispatcher stopped: at the lead time the
error "This action is available only on Windows 2K/XP" shows in the Error box, and after it is
closed the countdown goes on."""
import os
import subprocess
import sys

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
        with at.Kelvane(exe, settings=SETTINGS) as program:
            window = program.window()
            at.press(at.find(window, "push button", "Start Timer"))
            box = at.wait_until(
                lambda: [w for w in program.application() if w is not None and w.name == "Error"],
                10, "the Error box")[0]
            at.find(box, "label", "This action is available only on Windows 2K/XP")
            # Behind the box the countdown holds: the tick that opened it has not ended.
            at.find(window, "label", "00 : 00 : 58")
            at.press(at.find(box, "push button", "OK"))
            at.find(window, "label", "00 : 00 : 57", timeout=3)
            at.find(window, "label", "00 : 00 : 55", timeout=4)
    finally:
        speech("start-speech")
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
