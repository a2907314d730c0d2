#!/usr/bin/env python3
"""Start-up and idle figures of the real program (run inside scripts/headless-desktop):

    /usr/bin/python3 bench/startup_bench.py build/release/bin/kelvane [runs]

- start-up: process start to the main window mapped on the X server, less the splash's
  2000 ms (the splash itself: process start to the splash mapped);
- idle: CPU time and resident memory over 30 s with a countdown running and the window shown.
"""
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import kelvane_at as at  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")


def mapped(pid, name):
    return bool(at.x_windows(name, pid=pid))


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def rss_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def one_start(exe):
    program = at.Kelvane(exe)
    started = time.monotonic()
    program.start()
    splash = main = None
    while main is None and time.monotonic() - started < 15:
        now = time.monotonic()
        if splash is None and mapped(program.process.pid, "Splash"):
            splash = now - started
        if mapped(program.process.pid, "Kelvane PRO.*"):
            main = now - started
    return program, splash, main


def main(exe, runs):
    at.require_desktop()
    splashes, mains = [], []
    for _ in range(runs):
        program, splash, shown = one_start(exe)
        program.stop()
        splashes.append(splash * 1000)
        mains.append(shown * 1000 - 2000)
    print("splash mapped after start: median %.0f ms (runs: %s)"
          % (statistics.median(splashes), ", ".join("%.0f" % s for s in splashes)))
    print("main window mapped after start, less the 2000 ms splash: median %.0f ms (runs: %s)"
          % (statistics.median(mains), ", ".join("%.0f" % m for m in mains)))

    program, _, _ = one_start(exe)
    try:
        window = program.window()
        at.press(at.find(window, "push button", "Start Timer"))
        time.sleep(2)
        cpu0, t0 = cpu_seconds(program.process.pid), time.monotonic()
        time.sleep(30)
        cpu1, t1 = cpu_seconds(program.process.pid), time.monotonic()
        print("idle with a countdown running: CPU %.2f %% of one core, RSS %.1f MiB"
              % (100 * (cpu1 - cpu0) / (t1 - t0), rss_kib(program.process.pid) / 1024))
    finally:
        program.stop()


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 5)
