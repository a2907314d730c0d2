#!/usr/bin/env python3
"""What waiting for a trigger costs the idle program: its CPU time on a core and its wake-ups
while it counts down (the reference), and while it waits for each trigger that never comes
(run inside scripts/headless-desktop, release build):

    /usr/bin/python3 bench/trigger_idle_bench.py build/release/bin/kelvane [--runs N]
        [--seconds S]

The waits, each handed over by a later start as a user would:
- countdown:      --shutdown 2h (the program's own, no trigger);
- clock time:     --shutdown --at (two hours ahead): the countdown, checked against the wall
                  clock every 2 s;
- program's end:  --shutdown --when-ends PID of a sleeping child (the system tells; no polling);
- away:           --shutdown --when-idle 900m (the X server's idle count asked every 2 s);
- quiet:          --shutdown --when-quiet cpu=0.001%,for=900m (/proc read every 2 s).
Each round starts one program per wait in turn (one Kelvane runs per session), samples it for
--seconds after a 5 s settling time, and ends it. Figures: median [min-max] over the rounds.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "e2e"))
sys.path.insert(0, here)
import kelvane_at as at  # noqa: E402
from startup_bench import spread, tasks  # noqa: E402


def waits(child_pid):
    ahead = time.localtime(time.time() + 2 * 3600)
    return [("countdown", ["--shutdown", "2h"]),
            ("clock time", ["--shutdown", "--at", "%d:%02d" % (ahead.tm_hour, ahead.tm_min)]),
            ("program's end", ["--shutdown", "--when-ends", str(child_pid)]),
            ("away", ["--shutdown", "--when-idle", "900m"]),
            ("quiet", ["--shutdown", "--when-quiet", "cpu=0.001%,for=900m"])]


def sample(exe, folder, env, args, seconds):
    program = subprocess.Popen([exe], cwd=folder, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        at.wait_until(lambda: at.name_owned("io.github.kelvanepro.kelvane"), 20, "the program")
        handed = subprocess.run([exe] + args, cwd=folder, env=env, capture_output=True,
                                text=True, timeout=20)
        assert handed.returncode == 0, handed.stderr
        time.sleep(5)
        before = tasks(program.pid)
        time.sleep(seconds)
        after = tasks(program.pid)
        ns = sum(after[t][1] - before[t][1] for t in after if t in before)
        switches = sum(after[t][2] - before[t][2] for t in after if t in before)
        return ns / 1e9 / seconds * 100, switches / seconds
    finally:
        program.terminate()
        program.wait(10)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("kelvane")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--seconds", type=float, default=30)
    options = parser.parse_args()
    folder = tempfile.mkdtemp(prefix="kelvane-trigger-bench-")
    at.copy_program(options.kelvane, folder)
    exe = os.path.join(folder, "kelvane")
    env = dict(os.environ)
    env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
    child = subprocess.Popen(["sleep", "100000"])
    try:
        cpu = {name: [] for name, _ in waits(child.pid)}
        wakeups = {name: [] for name, _ in waits(child.pid)}
        for _ in range(options.runs):
            for name, args in waits(child.pid):
                share, rate = sample(exe, folder, env, args, options.seconds)
                cpu[name].append(share)
                wakeups[name].append(rate)
        print("%-14s %-26s %s" % ("wait", "CPU, % of a core", "wake-ups/s"))
        for name in cpu:
            print("%-14s %-26s %s" % (name, spread(cpu[name], " %", 3),
                                      spread(wakeups[name], "", 2)))
    finally:
        child.kill()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
