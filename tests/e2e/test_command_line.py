#!/usr/bin/env python3
"""The command line against the running program: "kelvane --reboot 2m" makes its window count
down to Reboot, "--status" reports it, "--cancel" stops it, a plain start brings the window
back from the tray, bad input changes nothing, and no second window or program appears."""
import re
import subprocess
import sys

import kelvane_at as at


def main(exe):
    at.require_desktop()
    with at.Kelvane(exe) as program:
        window = program.window()
        at.find(window, "label", "<< Timer stopped >>", showing=True)

        def kelvane(*args):
            done = subprocess.run([program.exe] + list(args), cwd=program.dir, env=program.env,
                                  capture_output=True, text=True, timeout=30)
            return done.returncode, done.stdout, done.stderr

        assert kelvane("--reboot", "2m") == (0, "", ""), kelvane("--status")
        at.find(window, "label", "Reboot", timeout=5)
        left = at.countdown_seconds(window, below=120, timeout=5)
        assert 100 <= left < 120, left
        at.wait_until(lambda: window.name.startswith("Time until Reboot: 00 : 01 : "), 5,
                      "the caption to count down to Reboot")

        code, out, err = kelvane("--status")
        assert code == 0 and err == "", (code, out, err)
        assert re.fullmatch(r"reboot: 00 : 01 : \d\d\n", out), out

        assert kelvane("--cancel") == (0, "", "")
        at.find(window, "label", "<< Timer stopped >>", timeout=5)
        assert kelvane("--status") == (0, "Timer stopped\n", "")

        code, out, err = kelvane("--reboot", "25:99")
        assert code == 2 and out == "" and err.count("\n") == 1, (code, out, err)
        assert kelvane("--status") == (0, "Timer stopped\n", "")

        # A plain start brings the window back out of the tray.
        at.tray_menu(program, "Send to tray")
        at.wait_until(lambda: not at.x_windows("Kelvane PRO.*", pid=program.process.pid), 5,
                      "the window to go to the tray")
        assert kelvane() == (0, "", "")
        at.wait_until(lambda: at.x_windows("Kelvane PRO.*", pid=program.process.pid), 5,
                      "the window to come back")

        # Only the first program has windows, and it is the only one running.
        others = [w for w in at.x_windows(classname="kelvane", visible=False)
                  if w not in at.x_windows(classname="kelvane", pid=program.process.pid,
                                           visible=False)]
        assert others == [], others
        running = subprocess.run(["pgrep", "-f", "-x", re.escape(program.exe) + ".*"],
                                 capture_output=True, text=True).stdout.split()
        assert running == [str(program.process.pid)], running
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
