#!/usr/bin/env python3
"""The visual-and-audio warning of the real program: at the lead time the alert window opens
over the main window and a looped WAV plays into the null sink, past two lengths, until
"IGNORE WARNING" silences it; the window closes and the countdown goes on."""
import math
import os
import struct
import subprocess
import sys
import tempfile
import time
import wave
import json

import kelvane_at as at

HERE = os.path.dirname(os.path.abspath(__file__))
RECORDER = os.path.join(HERE, "..", "support", "sink_recorder.py")
LENGTH = 0.3  # seconds of the WAV file


def write_tone(path):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(44100)
        frames = int(44100 * LENGTH)
        w.writeframes(b"".join(struct.pack("<h", int(12000 * math.sin(2 * math.pi * 440 * i / 44100)))
                               for i in range(frames)))


def settings(wav):
    return ("[Settings]\r\nAlert=visualandaudio\r\nWarnBefore=57\r\nAlertWAV=%s\r\n"
            "[CheckBoxes]\r\nWarnMe=1\r\nAutoStart=0\r\nSavePos=0\r\nTrayWhenMinimized=0\r\n"
            "[StartUp]\r\nAutoStart=0\r\n[TimeUsed]\r\nHour=0\r\nMinute=1\r\n"
            "[Font]\r\nEffectType=Shadow\r\nColor=clBlack\r\nNearColor=clBlack\r\n"
            "FarColor=clBlack\r\nDepth=2\r\n" % wav)


def main(exe):
    at.require_desktop()
    work = tempfile.mkdtemp(prefix="kelvane-alert-")
    wav, raw = os.path.join(work, "tone.wav"), os.path.join(work, "sink.raw")
    write_tone(wav)
    recorder = subprocess.Popen(["/usr/bin/python3", RECORDER, "record", raw],
                                stdout=subprocess.PIPE, text=True)
    assert recorder.stdout.readline().strip() == "recording"
    try:
        with at.Kelvane(exe, settings=settings(wav)) as program:
            window = program.window()
            at.select_tab(window, "Alerts")
            at.press(at.find(window, "check box", "Loop sound (repeat until stoped)"))
            at.select_tab(window, "Main Timer")
            at.press(at.find(window, "push button", "Start Timer"))

            alert = at.wait_until(
                lambda: [w for w in program.application() if w is not None and w.name == "Alert !"
                         and w.getState().contains(at._state("STATE_SHOWING"))], 8,
                "the alert window")[0]
            # The live line counts down.
            line = r"Your computer will ShutDown in  (\d+) seconds"
            _, first = at.find_matching(alert, "label", line, timeout=3)
            at.find_matching(alert, "label", line, timeout=4,
                             accept=lambda m: int(m.group(1)) < int(first.group(1)))
            ignore = at.find(alert, "push button", "IGNORE WARNING")
            at.press(ignore)
            ignored_at = time.monotonic()
            at.wait_until(lambda: not alert.getState().contains(at._state("STATE_SHOWING")), 3,
                          "the alert window to close")
            time.sleep(1.5)
            # The countdown goes on past the warning.
            left = at.countdown_seconds(window, timeout=3)
            at.countdown_seconds(window, below=left, timeout=4)
    finally:
        recorder.terminate()
        recorder.wait(5)
    heard = json.loads(subprocess.run(["/usr/bin/python3", RECORDER, "analyse", raw],
                                      capture_output=True, text=True, check=True).stdout)
    print(json.dumps({k: heard[k] for k in heard if k != "segments"}))
    span = heard["last_monotonic"] - heard["first_monotonic"]
    assert span >= 2 * LENGTH, span  # looped past two lengths
    silence_after = heard["last_monotonic"] - ignored_at
    print("looped for %.2f s; last sound %.3f s after IGNORE WARNING" % (span, silence_after))
    # The sink's buffers and a busy machine account for a few tenths; a loop that went on
    # would be heard for the 1.5 s the test listens on.
    assert silence_after < 0.75, silence_after
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
