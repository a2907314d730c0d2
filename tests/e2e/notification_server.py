"""A real notification server for the end-to-end runs: dunst on the headless desktop's session
bus. Its rule for critical notices runs a script that writes each one down; its context menu
("dunstctl context") asks a "dmenu" of ours, which picks the action the test names, as a user
choosing it from the menu does.

    with Dunst() as server:
        ... server.notices() -> [(app, summary, body, urgency)], server.choose("CANCEL TIMER")
"""
import os
import shutil
import subprocess
import tempfile

import kelvane_at as at


class Dunst:
    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="kelvane-dunst-")
        self.process = None

    @staticmethod
    def available():
        return shutil.which("dunst") is not None and shutil.which("dunstctl") is not None

    def path(self, name):
        return os.path.join(self.dir, name)

    def _script(self, name, body):
        with open(self.path(name), "w") as f:
            f.write("#!/bin/sh\n" + body)
        os.chmod(self.path(name), 0o755)

    def __enter__(self):
        self._script("record.sh", "printf '%%s|%%s|%%s|%%s\\n' \"$1\" \"$2\" \"$3\" \"$5\" >> '%s'\n"
                     % self.path("notices"))
        self._script("menu.sh", "grep -F \"$(cat '%s')\" | head -n 1\n" % self.path("choice"))
        with open(self.path("dunstrc"), "w") as f:
            f.write("[global]\n    dmenu = %s\n[record]\n    msg_urgency = critical\n"
                    "    script = %s\n" % (self.path("menu.sh"), self.path("record.sh")))
        self.log = open(self.path("dunst.log"), "w")
        self.process = subprocess.Popen(["dunst", "-config", self.path("dunstrc")],
                                        stdout=self.log, stderr=subprocess.STDOUT)
        at.wait_until(lambda: at.name_owned("org.freedesktop.Notifications") or
                      self.process.poll() is not None, 10, "dunst on the session bus")
        assert self.process.poll() is None, "dunst did not start"
        return self

    def notices(self):
        """(app, summary, body, urgency) of each critical notice shown so far."""
        try:
            with open(self.path("notices")) as f:
                return [tuple(line.rstrip("\n").split("|")) for line in f]
        except FileNotFoundError:
            return []

    def displayed(self):
        done = subprocess.run(["dunstctl", "count", "displayed"], capture_output=True,
                              text=True)
        return int(done.stdout.strip() or 0)

    def choose(self, label):
        """Chooses the action `label` of the notice shown, from dunst's menu."""
        with open(self.path("choice"), "w") as f:
            f.write(label)
        subprocess.run(["dunstctl", "context"], check=True, timeout=10)

    def __exit__(self, *exc):
        at.stop_process(self.process)
        self.log.close()
        shutil.rmtree(self.dir, ignore_errors=True)
        return False
