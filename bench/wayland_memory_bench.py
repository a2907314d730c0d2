#!/usr/bin/env python3
"""Memory of the real program as a native Wayland client of a real compositor (weston, sway or
KWin, headless; tests/e2e/wayland.py), beside a bare Qt widgets program (bench/bare_qt_window) as Qt
runs it by default and with the same client buffer setting the program makes for itself (no
OpenGL client buffers: QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=none). Run inside
scripts/headless-desktop, release build:

    /usr/bin/python3 bench/wayland_memory_bench.py build/release/bin/kelvane [--runs N]
        [--before EXE] [--compositor weston|sway|kwin]

Each program is started in turn on the same compositor, its window shown; VmRSS is read after
--settle seconds (default 8). Figures: median [min-max] over the runs, in MB.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import kelvane_at as at  # noqa: E402
import wayland  # noqa: E402


def rss_mb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return float("nan")


def sample(argv, env, settle, folder=None):
    process = subprocess.Popen(argv, env=env, cwd=folder, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        time.sleep(settle)
        return rss_mb(process.pid)
    finally:
        process.terminate()
        process.wait(10)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("kelvane")
    parser.add_argument("--before")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--settle", type=float, default=8.0)
    parser.add_argument("--compositor", choices=("weston", "sway", "kwin"), default="weston")
    options = parser.parse_args()
    bare = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(options.kelvane))),
                        "bench", "bare_qt_window")
    programs = [("bare Qt, default", [bare], {}),
                ("bare Qt, no GL buffers", [bare],
                 {"QT_WAYLAND_CLIENT_BUFFER_INTEGRATION": "none"}),
                ("kelvane", options.kelvane, {})]
    if options.before:
        programs.append(("kelvane before", options.before, {}))
    figures = {name: [] for name, _, _ in programs}
    kind = {"weston": wayland.Weston, "sway": wayland.Sway, "kwin": wayland.KWin}
    with kind[options.compositor]() as compositor:
        env = dict(os.environ, **compositor.client_env())
        for _ in range(options.runs):
            for name, argv, extra in programs:
                if isinstance(argv, str):  # a Kelvane: from a folder of its own
                    folder = tempfile.mkdtemp(prefix="kelvane-bench-")
                    at.copy_program(argv, folder)
                    figures[name].append(sample([os.path.join(folder, "kelvane")],
                                                dict(env, **extra), options.settle, folder))
                    shutil.rmtree(folder, ignore_errors=True)
                else:
                    figures[name].append(sample(argv, dict(env, **extra), options.settle))
    print("on %s:" % options.compositor)
    for name, values in figures.items():
        print("%-24s VmRSS %.1f MB [%.1f-%.1f]" % (name, statistics.median(values),
                                                    min(values), max(values)))


if __name__ == "__main__":
    main()
