#!/usr/bin/env python3
"""A one-minute countdown started with "Start Timer" ends in exactly one PowerOff, 60 to 61 s
after the start (a little more on a busy machine), on a private system bus with a fake logind;
the window shows the countdown, and the machine is kept awake while it runs."""
import sys
import time

import kelvane_at as at


def main(exe):
    at.require_desktop()
    with at.FakeService("fake_logind.py") as logind, at.Kelvane(exe) as program:
        window = program.window()
        at.select_tab(window, "ShutDown Settings")
        minute = at.find(window, "spin button", "Countdown minutes")
        at.set_value(minute, 1)
        at.wait_until(lambda: at.value(minute) == 1, 5, "minute = 1")
        at.select_tab(window, "Main Timer")

        start = at.find(window, "push button", "Start Timer")
        before = time.time()
        at.press(start)
        after = time.time()

        at.countdown_seconds(window, below=60, timeout=3)
        assert window.name.startswith("Time until ShutDown: 00 : 00 : 5"), window.name

        power_offs = at.wait_until(lambda: logind.calls("PowerOff"), 65, "PowerOff")
        time.sleep(2)  # nothing more may follow: the tick timer is off after the action
        power_offs = logind.calls("PowerOff")
        assert len(power_offs) == 1, power_offs
        assert power_offs[0]["args"] == [True], power_offs[0]
        elapsed_min = power_offs[0]["time"] - after
        elapsed_max = power_offs[0]["time"] - before
        print("PowerOff %.3f..%.3f s after the start" % (elapsed_min, elapsed_max))
        # The tick timer runs from the window's creation, so the first tick comes within a
        # second of the start and the action between 60 and 61 s after it: never early, and
        # late only by what a busy machine adds to the last tick.
        assert elapsed_max >= 60.0 and elapsed_min <= 61.5, (elapsed_min, elapsed_max)
        # Besides the power off only the keep-awake lock, an idle lock, taken at the start
        # and let go of by the action.
        asked = [c["method"] for c in logind.calls() if not c["method"].startswith("Can")]
        assert sorted(asked) == ["Inhibit", "InhibitReleased", "PowerOff"], asked
        assert logind.calls("Inhibit")[0]["args"][0] == "idle", logind.calls("Inhibit")
        at.find(window, "label", "<< Timer stopped >>", timeout=2)
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
