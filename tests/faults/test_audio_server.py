#!/usr/bin/env python3
"""The audio server fails under a looped visual-and-audio warning of the real program.

Killed while the loop plays: the program neither crashes nor hangs, "IGNORE WARNING" still
closes the alert window, the countdown goes on, and "Exit" ends the program with status 0.
Frozen (SIGSTOP) while the loop plays: the same, and "Exit" does not wait for the server.
"""
import os
import sys
import time

import faults
from faults import at


def run(exe, fault):
    audio = faults.PrivateAudio().start()
    try:
        wav = os.path.join(audio.dir, "tone.wav")
        faults.write_tone(wav)
        with faults.Recorder(audio) as recorder, \
                at.Kelvane(exe, settings=faults.settings("visualandaudio", 57, wav),
                           env=audio.env) as program:
            window = program.window()
            at.select_tab(window, "Alerts")
            at.press(at.find(window, "check box", "Loop sound (repeat until stoped)"))
            at.select_tab(window, "Main Timer")
            at.press(at.find(window, "push button", "Start Timer"))
            alert = faults.alert_window(program)
            at.wait_until(lambda: recorder.heard() > 0.7, 10, "the loop to be heard twice")

            if fault == "killed":
                audio.kill()
            else:
                audio.freeze()
            time.sleep(0.5)

            # The window still answers, and the button still works.
            at.press(at.find(alert, "push button", "IGNORE WARNING"))
            at.wait_until(lambda: not alert.getState().contains(at._state("STATE_SHOWING")), 5,
                          "the alert window to close")
            left = at.countdown_seconds(window, timeout=3)
            at.countdown_seconds(window, below=left, timeout=4)

            code, took = faults.exit_program(program, timeout=10)
            print("%s: exit status %s, %.2f s after Exit" % (fault, code, took))
            assert code == 0, (code, program.output())
            print(program.output())
    finally:
        audio.stop()


def main(exe):
    at.require_desktop()
    for fault in ("killed", "frozen"):
        run(exe, fault)
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
