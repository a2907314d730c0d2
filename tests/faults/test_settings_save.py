#!/usr/bin/env python3
"""The settings file of the real program under a save that the file system refuses: its
folder on a tiny file system that is full, then the folder made immutable (which root cannot
write either). Each save button shows its message, settings.ini keeps every byte, and no
temporary file is left beside it; once space and rights are back, the next save works.

Runs in a mount namespace of its own (unshare, as root), where the tiny file system is
mounted; skipped where that cannot be made."""
import os
import shutil
import subprocess
import sys
import tempfile

import faults
from faults import at

SAVE_ALL = ("Save All Settings", "Error writeing ini file. Remove the Read Only attribute !")
SAVE_ALERTS = ("Save Settings", "Error writeing ini file. Remove Read Only attribute !")


def inside_namespace():
    return os.environ.get("KELVANE_FAULTS_NAMESPACE") == "1"


def reexec_in_namespace():
    if os.geteuid() != 0 or not shutil.which("unshare"):
        print("SKIP: needs root and unshare for a mount namespace")
        sys.exit(at.SKIP)
    probe = subprocess.run(["unshare", "--mount", "--propagation", "private", "true"],
                           capture_output=True)
    if probe.returncode != 0:
        print("SKIP: no mount namespace here: %s" % probe.stderr.decode().strip())
        sys.exit(at.SKIP)
    env = dict(os.environ, KELVANE_FAULTS_NAMESPACE="1")
    os.execvpe("unshare", ["unshare", "--mount", "--propagation", "private",
                           sys.executable, os.path.abspath(__file__)] + sys.argv[1:], env)


def fill(folder):
    """Writes a file into `folder` until its file system is full."""
    with open(os.path.join(folder, "filler"), "wb", buffering=0) as f:
        for size in (1 << 20, 4096, 1):
            try:
                while True:
                    f.write(b"\0" * size)
            except OSError:
                pass


def listing(folder):
    return sorted(os.listdir(folder))


def change_lead_time(window):
    """A change that both save buttons must write: the warning's lead time."""
    at.select_tab(window, "Alerts")
    lead = at.find(window, "spin button", "Warn me before (seconds)", showing=True)
    wanted = 21 if at.value(lead) != 21 else 22
    at.set_value(lead, wanted)
    at.wait_until(lambda: at.value(lead) == wanted, 3, "the lead time %d" % wanted)


def refused(program, window, folder, stored):
    """Changes the lead time and presses each save button; each must show its Error box and
    change nothing on disk."""
    path = os.path.join(folder, "settings.ini")
    files = listing(folder)
    for page, (button, message) in (("Settings", SAVE_ALL), ("Alerts", SAVE_ALERTS)):
        change_lead_time(window)
        at.select_tab(window, page)
        if page == "Settings":
            at.select_tab(window, "General Settings")
        at.press(at.find(window, "push button", button, showing=True))
        texts, box = faults.message_box(program, "Error", timeout=5)
        assert message in texts, (button, texts)
        at.press(at.find(box, "push button", "OK"))
        at.wait_until(lambda: not faults.shown_windows(program, "Error"), 5, "the box to close")
        with open(path, "rb") as f:
            assert f.read() == stored, "%s changed settings.ini" % button
        assert listing(folder) == files, (button, files, listing(folder))


def main(exe):
    at.require_desktop()
    if not inside_namespace():
        reexec_in_namespace()
    folder = tempfile.mkdtemp(prefix="kelvane-full-")
    # Room for the program and the modules beside it, and a megabyte to fill.
    beside = os.path.dirname(os.path.abspath(exe))
    size = os.path.getsize(exe) + (1 << 20) + sum(
        os.path.getsize(os.path.join(beside, name)) for name in os.listdir(beside)
        if name.startswith("kelvane-") and name.endswith(".so"))
    subprocess.run(["mount", "-t", "tmpfs", "-o", "size=%d" % size, "tmpfs", folder], check=True)
    immutable = False
    try:
        with at.Kelvane(exe, settings=faults.settings(minute=5), folder=folder) as program:
            window = program.window()
            path = os.path.join(folder, "settings.ini")
            with open(path, "rb") as f:
                stored = f.read()
            # The program, its modules, its log and settings.ini: nothing may stay beside them.
            at_start = listing(folder)

            fill(folder)
            refused(program, window, folder, stored)
            print("full file system: every save refused, settings.ini intact")
            os.remove(os.path.join(folder, "filler"))

            subprocess.run(["chattr", "+i", folder], check=True)
            immutable = True
            refused(program, window, folder, stored)
            print("immutable folder: every save refused, settings.ini intact")
            subprocess.run(["chattr", "-i", folder], check=True)
            immutable = False

            # Nothing was lost on the way: the next save writes the window's settings.
            at.select_tab(window, "Settings")
            at.select_tab(window, "General Settings")
            at.press(at.find(window, "push button", "Save All Settings", showing=True))
            at.wait_until(lambda: open(path, "rb").read() != stored, 5, "the save to land")
            assert not faults.shown_windows(program, "Error")
            assert listing(folder) == at_start, (at_start, listing(folder))
    finally:
        if immutable:
            subprocess.run(["chattr", "-i", folder])
        subprocess.run(["umount", "--lazy", folder])
        os.rmdir(folder)
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
