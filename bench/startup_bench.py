#!/usr/bin/env python3
"""Start-up and idle figures of the real program next to a bare Qt program and KShutdown, all
measured in the same run (run inside scripts/headless-desktop, release build):

    /usr/bin/python3 bench/startup_bench.py build/release/bin/kelvane [options]

    --runs N          start-ups of each program, interleaved (default 10)
    --idle-runs N     idle rounds; each round runs the three programs side by side (default 10)
    --idle-seconds S  length of one idle sample (default 60)
    --accessible      keep QT_LINUX_ACCESSIBILITY_ALWAYS_ON (the desktop's setting): every
                      program then talks to the accessibility bus, as under a screen reader
    --threads         also list the wake-ups and CPU of each thread
    --no-kshutdown    leave KShutdown out (it is measured when /usr/bin/kshutdown exists)
    --before EXE      an earlier build of Kelvane, measured interleaved with this one (its
                      idle rounds take turns with this build's: one Kelvane runs per session)

Start-up, as the X server sees it (bench/x_window_watch starts each program and notes its
windows' map and unmap events, in ms since exec):
- the bare program (bench/bare_qt_window): its one 400 x 322 window mapped;
- Kelvane: the splash mapped, the splash unmapped (its 2000 ms end), the main window mapped;
- KShutdown (`kshutdown --test 30m`): its main window mapped.

Idle, with the window shown and a countdown running (Kelvane: `--shutdown 2h`, which never
comes; KShutdown: `--test 30m`, its test action; the bare program: `--tick`, a label changed
every second), sampled after a 5 s settling time:
- CPU: the threads' time on a core (/proc/PID/task/*/schedstat) over the sample;
- wake-ups: the threads' voluntary context switches over the sample, per second (a 1 s
  tick costs about one);
- memory at the end of the sample: VmRSS, and RssAnon of it.

Each figure is given as median [min-max] over the runs.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import kelvane_at as at  # noqa: E402

KSHUTDOWN = "/usr/bin/kshutdown"
SETTLE_S = 5


class Watched:
    """One program started by x_window_watch; its windows' events as they come."""

    def __init__(self, watch, argv, cwd, env):
        self.process = subprocess.Popen([watch] + argv, cwd=cwd, env=env, text=True,
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL)
        self.pid = int(self.process.stdout.readline().split()[1])
        self.events = []  # (kind, ms, name)
        self.changed = threading.Condition()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.process.stdout:
            parts = line.rstrip("\n").split(" ", 5)
            if parts[0] in ("map", "unmap") and len(parts) >= 5:
                kind, ms, _window, pid, override = parts[:5]
                name = parts[5] if len(parts) > 5 else ""
                if int(pid) != self.pid or override == "1":
                    continue
                event = (kind, float(ms), name)
            elif parts[0] == "exit":
                event = ("exit", float(parts[1]), parts[2])
            else:
                continue
            with self.changed:
                self.events.append(event)
                self.changed.notify_all()

    def wait_for(self, kind, pattern, timeout=20):
        """The time (ms since exec) of the first `kind` event of a window named `pattern`."""
        regex = re.compile(pattern)
        deadline = time.monotonic() + timeout
        with self.changed:
            while True:
                for event_kind, ms, name in self.events:
                    if event_kind == kind and regex.fullmatch(name):
                        return ms
                    if event_kind == "exit":
                        raise AssertionError("%s exited (%s) before %s %r"
                                             % (self.pid, name, kind, pattern))
                left = deadline - time.monotonic()
                if left <= 0:
                    raise AssertionError("timed out waiting for %s %r" % (kind, pattern))
                self.changed.wait(left)

    def stop(self):
        try:
            os.kill(self.pid, 15)
        except ProcessLookupError:
            pass
        with self.changed:
            deadline = time.monotonic() + 5
            while not any(e[0] == "exit" for e in self.events) and time.monotonic() < deadline:
                self.changed.wait(0.1)
        if not any(e[0] == "exit" for e in self.events):
            try:
                os.kill(self.pid, 9)
            except ProcessLookupError:
                pass
        self.process.stdin.close()
        self.process.wait(5)


class Programs:
    def __init__(self, args):
        build = os.path.dirname(os.path.dirname(os.path.abspath(args.kelvane)))
        self.watch = os.path.join(build, "bench", "x_window_watch")
        self.bare = os.path.join(build, "bench", "bare_qt_window")
        for tool in (self.watch, self.bare):
            if not os.access(tool, os.X_OK):
                sys.exit("missing %s: build the benchmarks of that build" % tool)
        self.env = dict(os.environ)
        if not args.accessible:
            self.env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
        # Kelvane runs from a folder of its own, with the settings file a first start wrote.
        self.dir = tempfile.mkdtemp(prefix="kelvane-bench-")
        self.kelvane = {"kelvane": self._copy(args.kelvane, "kelvane")}
        if args.before:
            self.kelvane["before"] = self._copy(args.before, "before")
        self.kshutdown = KSHUTDOWN if os.access(KSHUTDOWN, os.X_OK) and not args.no_kshutdown \
            else None
        self.kshutdown_dir = tempfile.mkdtemp(prefix="kshutdown-bench-")

    def _copy(self, exe, name):
        folder = os.path.join(self.dir, name)
        os.makedirs(folder)
        at.copy_program(exe, folder)
        beside = os.path.dirname(os.path.abspath(exe))
        for skin in os.listdir(beside):
            if skin.endswith(".bskn"):
                shutil.copy2(os.path.join(beside, skin), folder)
        return os.path.join(folder, "kelvane")

    def start(self, which, idle=False):
        if which == "bare":
            argv = [self.bare] + (["--tick"] if idle else [])
            return Watched(self.watch, argv, self.dir, self.env)
        if which in self.kelvane:
            argv = [self.kelvane[which]] + (["--shutdown", "2h"] if idle else [])
            return Watched(self.watch, argv, os.path.dirname(self.kelvane[which]), self.env)
        env = dict(self.env)
        env["HOME"] = self.kshutdown_dir
        return Watched(self.watch, [self.kshutdown, "--test", "30m"], self.kshutdown_dir, env)

    def cleanup(self):
        shutil.rmtree(self.dir, ignore_errors=True)
        shutil.rmtree(self.kshutdown_dir, ignore_errors=True)


KELVANE_WINDOW = r"(KLV|Kelvane PRO|Time until).*"
MAIN_WINDOW = {"bare": r"Bare Qt", "kelvane": KELVANE_WINDOW, "before": KELVANE_WINDOW,
               "kshutdown": r"(.+ \u2014 )?KShutdown"}
LABELS = {"bare": "bare Qt", "kelvane": "Kelvane", "before": "Kelvane before",
          "kshutdown": "KShutdown"}


def spread(values, unit="", digits=0):
    f = "%%.%df" % digits
    return ("median " + f + "%s [" + f + "-" + f + "]") % (
        statistics.median(values), unit, min(values), max(values))


def startups(programs, runs):
    kelvanes = list(programs.kelvane)
    names = ["bare"] + kelvanes + (["kshutdown"] if programs.kshutdown else [])
    times = {name: [] for name in names}
    splash = {name: {"map": [], "unmap": [], "after": [], "ratio": []} for name in kelvanes}
    # A first start writes the settings file; the measured ones load it.
    for name in kelvanes:
        first = programs.start(name)
        first.wait_for("map", MAIN_WINDOW[name])
        time.sleep(0.5)
        first.stop()
    for _ in range(runs):
        for name in names:
            program = programs.start(name)
            try:
                shown = program.wait_for("map", MAIN_WINDOW[name])
                times[name].append(shown)
                if name in splash:
                    s = splash[name]
                    s["map"].append(program.wait_for("map", "Splash"))
                    s["unmap"].append(program.wait_for("unmap", "Splash"))
                    s["after"].append(shown - s["unmap"][-1])
                    s["ratio"].append(s["map"][-1] / times["bare"][-1])
                time.sleep(0.5)  # what comes right after the window, before the next start
            finally:
                program.stop()
            time.sleep(0.2)
    print("start-up, ms after exec (%d interleaved runs each):" % runs)
    print("  %-15s window mapped              %s" % (LABELS["bare"], spread(times["bare"], " ms", 1)))
    for name in kelvanes:
        s = splash[name]
        print("  %-15s splash mapped              %s" % (LABELS[name], spread(s["map"], " ms", 1)))
        print("  %-15s   against bare Qt (ratio)  %s" % ("", spread(s["ratio"], "x", 2)))
        print("  %-15s splash unmapped            %s" % ("", spread(s["unmap"], " ms", 1)))
        print("  %-15s main window after splash   %s" % ("", spread(s["after"], " ms", 1)))
        print("  %-15s main window mapped         %s" % ("", spread(times[name], " ms", 1)))
    if programs.kshutdown:
        print("  %-15s main window mapped         %s"
              % (LABELS["kshutdown"], spread(times["kshutdown"], " ms", 1)))


def tasks(pid):
    """{tid: (name, ns on a core, voluntary switches)} of a process's threads."""
    result = {}
    base = "/proc/%d/task" % pid
    for tid in os.listdir(base):
        try:
            with open("%s/%s/schedstat" % (base, tid)) as f:
                ns = int(f.read().split()[0])
            switches = 0
            with open("%s/%s/status" % (base, tid)) as f:
                for line in f:
                    if line.startswith("voluntary_ctxt_switches:"):
                        switches = int(line.split()[1])
            with open("%s/%s/comm" % (base, tid)) as f:
                name = f.read().strip()
        except (FileNotFoundError, ProcessLookupError):
            continue
        result[tid] = (name, ns, switches)
    return result


def memory(pid):
    values = {}
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            key, _, rest = line.partition(":")
            if key in ("VmRSS", "RssAnon", "RssFile", "RssShmem"):
                values[key] = int(rest.split()[0]) / 1024
    return values


def idle(programs, runs, seconds, per_thread):
    kelvanes = list(programs.kelvane)
    others = ["bare"] + (["kshutdown"] if programs.kshutdown else [])
    names = ["bare"] + kelvanes + others[1:]
    figures = {name: {"cpu": [], "wakeups": [], "rss": [], "anon": [], "threads": []}
               for name in names}
    thread_lines = {name: [] for name in names}
    for run in range(runs * len(kelvanes)):
        # One Kelvane per round (a second one would hand over to the first).
        kelvane = kelvanes[run % len(kelvanes)]
        started = {name: programs.start(name, idle=True) for name in [kelvane] + others}
        try:
            for name, program in started.items():
                program.wait_for("map", MAIN_WINDOW[name])
            time.sleep(SETTLE_S)
            before = {name: tasks(p.pid) for name, p in started.items()}
            t0 = time.monotonic()
            time.sleep(seconds)
            elapsed = time.monotonic() - t0
            for name, program in started.items():
                try:
                    after = tasks(program.pid)
                    mem = memory(program.pid)
                except FileNotFoundError:
                    # A round with a program gone says nothing of its idle costs; the others'
                    # figures of the round stand.
                    ended = [e for e in program.events if e[0] == "exit"]
                    print("  note: %s ended during the sample (%s); its round is left out"
                          % (name, ended[0][2] if ended else "no exit seen"))
                    continue
                cpu_ns = wakeups = 0
                rows = []
                for tid, (thread, ns, switches) in after.items():
                    ns0, sw0 = before[name].get(tid, (thread, 0, 0))[1:]
                    cpu_ns += ns - ns0
                    wakeups += switches - sw0
                    rows.append((thread, (ns - ns0) / 1e6, (switches - sw0) / elapsed))
                gone = set(before[name]) - set(after)
                if gone:
                    print("  note: %d thread(s) of %s ended during the sample" % (len(gone), name))
                f = figures[name]
                f["cpu"].append(100 * cpu_ns / 1e9 / elapsed)
                f["wakeups"].append(wakeups / elapsed)
                f["rss"].append(mem["VmRSS"])
                f["anon"].append(mem["RssAnon"])
                f["threads"].append(len(after))
                if not thread_lines[name]:
                    thread_lines[name] = sorted(rows, key=lambda r: (-r[2], -r[1]))
        finally:
            for program in started.values():
                program.stop()
        time.sleep(1)
    print("idle with a countdown running, %.0f s samples, %d rounds each (the programs side by "
          "side):" % (seconds, runs))
    for name in names:
        f = figures[name]
        print("  %-15s CPU %s of one core" % (LABELS[name], spread(f["cpu"], " %", 3)))
        print("  %-15s wake-ups %s a second" % ("", spread(f["wakeups"], "", 2)))
        print("  %-15s RSS %s, anonymous %s, threads %s"
              % ("", spread(f["rss"], " MB", 1), spread(f["anon"], " MB", 1),
                 spread(f["threads"])))
        if per_thread:
            for thread, ms, rate in thread_lines[name]:
                print("  %-15s   thread %-16s %7.2f ms CPU %6.2f wake-ups/s"
                      % ("", thread, ms, rate))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("kelvane")
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--idle-runs", type=int, default=10)
    parser.add_argument("--idle-seconds", type=float, default=60)
    parser.add_argument("--accessible", action="store_true")
    parser.add_argument("--threads", action="store_true")
    parser.add_argument("--no-kshutdown", action="store_true")
    parser.add_argument("--before")
    args = parser.parse_args()
    at.require_desktop()
    programs = Programs(args)
    try:
        if args.runs > 0:
            startups(programs, args.runs)
        if args.idle_runs > 0:
            idle(programs, args.idle_runs, args.idle_seconds, args.threads)
    finally:
        programs.cleanup()


if __name__ == "__main__":
    main()
