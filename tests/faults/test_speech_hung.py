#!/usr/bin/env python3
"""speech-dispatcher hangs (SIGSTOP, with its output module) in the middle of the spoken
warning of the real program: the window goes on answering and painting, the wait for the
sentence ends within a bounded time with an Error box that says so, and the shut down still
comes, once."""
import sys
import time

import faults
from faults import at

# What the program waits at most for a sentence of this length (4 s and 150 ms a character,
# SpeechdSpeechPort's time-outs), with room for a busy machine.
SENTENCE = "Your computer will shut down in 15 seconds"
BOUND = 4 + 0.15 * len(SENTENCE) + 5


def main(exe):
    at.require_desktop()
    audio = faults.PrivateAudio().start()
    speech = faults.PrivateSpeech(audio).start()
    try:
        args, env = faults.short_countdown("--shutdown", 25)
        env.update(audio.env)
        env.update(speech.env)
        with faults.Recorder(audio) as recorder, \
                at.FakeService("fake_logind.py") as logind, \
                at.Kelvane(exe, settings=faults.settings("voice", 15), env=env,
                           args=args) as program:
            window = program.window()
            at.wait_until(lambda: recorder.heard() > 0.3, 30, "the sentence to be heard")
            speech.freeze()
            frozen_at = time.monotonic()

            slowest = 0.0
            repainted = False
            while not faults.shown_windows(program, "Error"):
                assert time.monotonic() - frozen_at < BOUND, "no end to the wait"
                slowest = max(slowest, faults.window_answers(window))
                repainted = repainted or faults.repaints(window)
            waited = time.monotonic() - frozen_at
            texts, _ = faults.message_box(program, "Error", timeout=1)
            print("speech hung: box after %.1f s (bound %.1f s), window answered within "
                  "%.2f s: %s" % (waited, BOUND, slowest, texts))
            assert repainted
            assert any(t.startswith("Could not speak through speech-dispatcher: ")
                       for t in texts), texts

            at.wait_until(lambda: logind.calls("PowerOff"), 40, "PowerOff")
            time.sleep(2)
            assert len(logind.calls("PowerOff")) == 1, logind.calls("PowerOff")
    finally:
        speech.stop()
        audio.stop()
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
