#!/usr/bin/env python3
"""How long a later start takes to hand its command to the running program and end (run inside
scripts/headless-desktop):

    /usr/bin/python3 bench/handover_bench.py build/release/bin/kelvane [runs]

- "--status": answered without a window toolkit (a core application and a connection of its own
  to the session bus);
- "--reboot 2m": handed over the same way, before anything of the program is built;
- a plain start: brings the running window forward, the same way.
Each figure is the wall time of the whole later process, from exec to exit.
"""
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import kelvane_at as at  # noqa: E402


def timed(program, args):
    started = time.monotonic()
    done = subprocess.run([program.exe] + args, cwd=program.dir, env=program.env,
                          capture_output=True, text=True)
    elapsed = (time.monotonic() - started) * 1000
    if done.returncode != 0:
        raise AssertionError("%s: %s %s" % (args, done.returncode, done.stderr))
    return elapsed


def main(exe, runs):
    at.require_desktop()
    with at.Kelvane(exe) as program:
        program.window()
        for label, args in (("--status", ["--status"]), ("--reboot 2m", ["--reboot", "2m"]),
                            ("plain start", [])):
            times = sorted(timed(program, args) for _ in range(runs))
            print("%-12s median %.0f ms, slowest %.0f ms (%d runs)"
                  % (label, statistics.median(times), times[-1], runs))
        timed(program, ["--cancel"])


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 20)
