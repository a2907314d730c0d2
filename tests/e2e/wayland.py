"""Real Wayland compositors run headless for the end-to-end runs, beside the headless desktop's
buses (its session bus carries the AT-SPI bus that drives the program): each compositor listens
on a socket of the test's own, and the program is started on it with Qt's own Wayland platform.

    with Weston() as compositor:
        program = at.Kelvane(exe, settings=..., env=compositor.client_env())
"""
import os
import shutil
import subprocess
import tempfile
import time

import kelvane_at as at


class Weston:
    """weston 10 with its headless backend and desktop shell, drawing with pixman."""

    name = "weston"

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="kelvane-weston-")
        os.chmod(self.dir, 0o700)
        self.socket = "kelvane-weston"
        self.process = None

    @staticmethod
    def available():
        return shutil.which("weston") is not None and os.path.exists(
            "/usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqwayland-generic.so")

    def __enter__(self):
        env = dict(os.environ, XDG_RUNTIME_DIR=self.dir)
        env.pop("WAYLAND_DISPLAY", None)
        self.log = open(os.path.join(self.dir, "weston.log"), "w")
        self.process = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--socket=" + self.socket,
             "--use-pixman", "--shell=desktop-shell.so", "--width=1280", "--height=800",
             "--idle-time=0"],
            env=env, stdout=self.log, stderr=subprocess.STDOUT)
        at.wait_until(lambda: os.path.exists(os.path.join(self.dir, self.socket)) or
                      self.process.poll() is not None, 10, "weston's socket")
        assert self.process.poll() is None, self.output()
        return self

    def client_env(self):
        """What a Wayland client of this compositor needs (an absolute WAYLAND_DISPLAY)."""
        return {"WAYLAND_DISPLAY": os.path.join(self.dir, self.socket),
                "QT_QPA_PLATFORM": "wayland", "XDG_SESSION_TYPE": "wayland"}

    def output(self):
        with open(os.path.join(self.dir, "weston.log")) as f:
            return f.read()

    def __exit__(self, *exc):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(5)
        self.log.close()
        if exc[0] is None:
            shutil.rmtree(self.dir, ignore_errors=True)
        else:
            print("weston's output:\n" + self.output()[-3000:])
        return False


def settle(seconds=0.3):
    time.sleep(seconds)
