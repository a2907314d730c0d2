"""What the fault cases share: private audio and speech servers they may kill or freeze without
touching the headless desktop's own, WAV files, settings files and the ways a user ends the
program.

The cases run inside scripts/headless-desktop, one at a time (they drive its screen), and use
kelvane_at from tests/e2e to find and press the program's controls.
"""
import math
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))

import kelvane_at as at  # noqa: E402

RECORDER = os.path.join(HERE, "..", "support", "sink_recorder.py")


class Daemon:
    """A server process of a fault case, in a folder of its own."""

    def __init__(self, name):
        self.name = name
        self.dir = tempfile.mkdtemp(prefix="kelvane-%s-" % name)
        self.process = None
        self.log = None

    def launch(self, args, env):
        self.log = open(os.path.join(self.dir, "log"), "w")
        self.process = subprocess.Popen(args, env=env, stdin=subprocess.DEVNULL,
                                        stdout=self.log, stderr=subprocess.STDOUT)

    def wait_ready(self, ready, what):
        def check():
            if self.process.poll() is not None:
                raise AssertionError("%s exited before %s:\n%s" % (self.name, what, self.output()))
            return ready()
        at.wait_until(check, 10, what)

    def output(self):
        with open(os.path.join(self.dir, "log")) as f:
            return f.read()

    def signal(self, signum):
        self.process.send_signal(signum)

    def tree(self):
        """The server's process and the ones it started (speech-dispatcher's output modules)."""
        pids = [self.process.pid]
        for pid in pids:
            children = subprocess.run(["ps", "-o", "pid=", "--ppid", str(pid)],
                                      capture_output=True, text=True).stdout.split()
            pids.extend(int(child) for child in children)
        return pids

    def freeze(self):
        """SIGSTOP to the server and what it started: connections stay open, nothing answers."""
        pids = self.tree()
        for pid in pids:
            os.kill(pid, signal.SIGSTOP)
        at.wait_until(lambda: all(_state(pid) == "T" for pid in pids), 5,
                      "%s to stop" % self.name)

    def kill(self):
        self.signal(signal.SIGKILL)
        self.process.wait(5)

    def stop(self):
        if self.process and self.process.poll() is None:
            for pid in self.tree():
                os.kill(pid, signal.SIGCONT)
            at.stop_process(self.process)
        if self.log:
            self.log.close()
        shutil.rmtree(self.dir, ignore_errors=True)

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()
        return False


def _state(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0]
    except OSError:
        return "gone"


class PrivateAudio(Daemon):
    """PulseAudio with a null sink on a socket of its own; `env` points clients at it."""

    def __init__(self):
        super().__init__("pulseaudio")
        self.socket = os.path.join(self.dir, "native")
        self.env = {"PULSE_SERVER": "unix:" + self.socket}

    def start(self):
        home = os.path.join(self.dir, "home")
        runtime = os.path.join(self.dir, "runtime")
        os.makedirs(home)
        os.makedirs(runtime, mode=0o700)
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_RUNTIME_DIR=runtime)
        self.launch(["pulseaudio", "--daemonize=no", "--system=false", "--exit-idle-time=-1",
                     "--disallow-exit=yes", "--use-pid-file=no", "--disable-shm=yes", "-n",
                     "--load=module-null-sink sink_name=null rate=48000",
                     "--load=module-native-protocol-unix socket=%s auth-anonymous=1"
                     % self.socket], env)
        client = dict(os.environ, **self.env)
        self.wait_ready(lambda: subprocess.run(["pactl", "info"], env=client,
                                               capture_output=True).returncode == 0,
                        "PulseAudio to answer")
        return self


class PrivateSpeech(Daemon):
    """speech-dispatcher (espeak-ng) on a socket of its own, speaking into `audio`."""

    def __init__(self, audio):
        super().__init__("speechd")
        self.audio = audio
        self.socket = os.path.join(self.dir, "socket")
        self.env = {"SPEECHD_ADDRESS": "unix_socket:" + self.socket}

    def start(self):
        conf = os.path.join(self.dir, "conf")
        os.makedirs(os.path.join(conf, "modules"))
        logs = os.path.join(self.dir, "logs")
        os.makedirs(logs)
        with open(os.path.join(conf, "speechd.conf"), "w") as f:
            f.write('LogLevel 3\nLogDir "%s"\nAudioOutputMethod "pulse"\n'
                    'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n'
                    'DefaultModule espeak-ng\nDefaultLanguage "en"\n' % logs)
        module = "/etc/speech-dispatcher/modules/espeak-ng.conf"
        shutil.copy(module, os.path.join(conf, "modules")) if os.path.exists(module) else \
            open(os.path.join(conf, "modules", "espeak-ng.conf"), "w").close()
        home = os.path.join(self.dir, "home")
        os.makedirs(home)
        env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=self.dir, **self.audio.env)
        self.launch(["speech-dispatcher", "--run-single", "--timeout", "0",
                     "--communication-method", "unix_socket", "--socket-path", self.socket,
                     "--config-dir", conf, "--log-dir", logs,
                     "--pid-file", os.path.join(self.dir, "pid")], env)
        self.wait_ready(lambda: os.path.exists(self.socket), "speech-dispatcher's socket")
        return self


class Recorder:
    """Records the null sink of `audio` (tests/support/sink_recorder.py)."""

    def __init__(self, audio):
        self.audio = audio
        self.raw = os.path.join(audio.dir, "sink.raw")
        self.process = None

    def __enter__(self):
        self.process = subprocess.Popen(["/usr/bin/python3", RECORDER, "record", self.raw],
                                        env=dict(os.environ, **self.audio.env),
                                        stdout=subprocess.PIPE, text=True)
        assert self.process.stdout.readline().strip() == "recording"
        return self

    def __exit__(self, *exc):
        self.stop()
        return False

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:  # its server frozen
                self.process.kill()
                self.process.wait(5)

    def heard(self):
        """Seconds of sound heard so far (the span from its first to its last sound)."""
        import json
        done = subprocess.run(["/usr/bin/python3", RECORDER, "analyse", self.raw],
                              capture_output=True, text=True)
        if done.returncode != 0:
            return 0.0
        report = json.loads(done.stdout)
        if report.get("first_monotonic") is None:
            return 0.0
        return report["last_monotonic"] - report["first_monotonic"]


def write_tone(path, seconds=0.3):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(44100)
        frames = int(44100 * seconds)
        w.writeframes(b"".join(
            struct.pack("<h", int(12000 * math.sin(2 * math.pi * 440 * i / 44100)))
            for i in range(frames)))


def settings(alert="visual", warn_before=57, wav="", hour=0, minute=1, action=None):
    """A settings file: one countdown of hour:minute, the warning `alert` at `warn_before`."""
    checkboxes = "WarnMe=1\r\nAutoStart=0\r\nSavePos=0\r\nTrayWhenMinimized=0\r\n"
    if action is not None:
        checkboxes += "Action=%d\r\n" % action
    return ("[Settings]\r\nAlert=%s\r\nWarnBefore=%d\r\nAlertWAV=%s\r\n"
            "[CheckBoxes]\r\n%s[StartUp]\r\nAutoStart=0\r\n"
            "[TimeUsed]\r\nHour=%d\r\nMinute=%d\r\n"
            "[Font]\r\nEffectType=Shadow\r\nColor=clBlack\r\nNearColor=clBlack\r\n"
            "FarColor=clBlack\r\nDepth=2\r\n" % (alert, warn_before, wav, checkboxes, hour, minute))


def shown_windows(program, name):
    return [w for w in program.application() if w is not None and w.name == name
            and w.getState().contains(at._state("STATE_SHOWING"))]


def alert_window(program, timeout=10):
    return at.wait_until(lambda: shown_windows(program, "Alert !"), timeout,
                         "the alert window")[0]


def exit_program(program, timeout):
    """"Exit" from the tray menu; the exit status once the program has ended within `timeout`
    seconds, and how long it took."""
    asked = time.monotonic()
    at.tray_menu(program, "Exit")
    at.wait_until(lambda: program.process.poll() is not None, timeout, "the program to end")
    return program.process.returncode, time.monotonic() - asked


FAKETIME = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"


def short_countdown(action, seconds, startup=3.0):
    """Command-line arguments and environment for a start of the program that counts down
    about `seconds` (under 50) to `action` ("--shutdown", "--logoff" ...): the program's wall
    clock (only that, not its timers) is moved so that a clock time a whole minute ahead is
    `seconds` away when the command runs, `startup` seconds after the launch."""
    if not os.path.exists(FAKETIME):
        print("SKIP: %s is missing (package faketime)" % FAKETIME)
        sys.exit(at.SKIP)
    at_command = time.time() + startup
    offset = ((60 - seconds) - at_command % 60) % 60
    target = round((at_command + offset + seconds) / 60) * 60
    env = {"LD_PRELOAD": FAKETIME, "FAKETIME": "+%.3fs" % offset,
           "FAKETIME_DONT_FAKE_MONOTONIC": "1"}
    return [action, time.strftime("%H:%M", time.localtime(target))], env


def window_answers(window, timeout=2.0):
    """Seconds the window took to switch to another page and back, asked through its
    accessibility tree (served by its event loop); fails after `timeout`."""
    began = time.monotonic()
    at.select_tab(window, "ShutDown Settings")
    at.find(window, "push button", "Save this time as default", timeout=timeout, showing=True)
    at.select_tab(window, "Main Timer")
    at.find(window, "push button", "Start Timer", timeout=timeout, showing=True)
    took = time.monotonic() - began
    assert took < 2 * timeout, took
    return took


def screen_of(node):
    """The screen under an accessible, as the X server shows it (PPM bytes)."""
    import pyatspi
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return subprocess.run(["import", "-window", "root", "-crop",
                           "%dx%d+%d+%d" % (box.width, box.height, box.x, box.y),
                           "-depth", "8", "ppm:-"], capture_output=True, check=True).stdout


def repaints(window, timeout=3.0):
    """True when the window, switched to another page through its accessibility tree, shows
    that page on the screen within `timeout` seconds: its event loop paints."""
    before = screen_of(window)
    at.select_tab(window, "Alerts")
    try:
        return bool(at.wait_until(lambda: screen_of(window) != before, timeout,
                                  "the window to repaint"))
    finally:
        at.select_tab(window, "Main Timer")


def message_box(program, caption, timeout):
    """The labels of the first box captioned `caption` within `timeout` seconds, and the box."""
    box = at.wait_until(lambda: shown_windows(program, caption), timeout,
                        "the %s box" % caption)[0]
    return [n.name for n in at.walk(box) if at._role(n) == "label" and n.name], box
