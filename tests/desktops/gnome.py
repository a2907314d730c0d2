"""GNOME 43's session: gnome-session-binary --builtin (no systemd user session) with a session
whose one required part is a window manager (openbox), and a stand-in for gnome-shell's
end-session dialog only (end_session_dialog.py); the binary unpacked from Debian's
gnome-session-bin by fetch-desktops (installing it would pull systemd-sysv)."""
import json
import os
import shutil
import subprocess

NAME = "gnome"
# The session manager, as the lab knows its process.
MANAGER = "gnome-session"
ROOT = os.path.join(os.environ.get("KELVANE_DESKTOPS_DIR", ""), "gnome")
BINARY = os.path.join(ROOT, "usr", "libexec", "gnome-session-binary")
HERE = os.path.dirname(os.path.abspath(__file__))
SERVICE = "org.gnome.SessionManager"
END_SESSION = ["--dest=org.gnome.SessionManager", "/org/gnome/SessionManager",
               "org.gnome.SessionManager.Logout", "uint32:1"]
SERVICE_CALLED = SERVICE
# GNOME's Shutdown() and Reboot() ask the user again: the program asks logind itself, holding
# a delay lock, and ends the session with Logout(1) once logind announces the shutdown.
REQUESTS = {"shutdown": ("Logout", "Shutdown"), "reboot": ("Logout", "Reboot"),
            "logoff": ("Logout",)}
POWER_CALLERS = ("kelvane",)
MORE_CASES = ["objected-shutdown"]


def available():
    if not os.environ.get("KELVANE_DESKTOPS_DIR"):
        return "KELVANE_DESKTOPS_DIR is unset (tests/desktops/fetch-desktops)"
    if not os.access(BINARY, os.X_OK):
        return "gnome-session-binary is not unpacked in " + ROOT
    if shutil.which("openbox") is None:
        return "openbox is missing"
    return None


def start(lab):
    # gnome-session sees logind by its runtime folder; nothing else of systemd runs.
    subprocess.run(["mount", "-t", "tmpfs", "-o", "mode=755", "tmpfs", "/run/systemd"],
                   check=True)
    os.makedirs("/run/systemd/seats")
    share = os.path.join(lab.dir, "share")
    os.makedirs(os.path.join(share, "gnome-session", "sessions"))
    os.makedirs(os.path.join(share, "applications"))
    with open(os.path.join(share, "gnome-session", "sessions", "kelvane-test.session"), "w") as f:
        f.write("[GNOME Session]\nName=Test\nRequiredComponents=test-wm;\nDesktopNames=GNOME;\n")
    environment = os.path.join(lab.dir, "session-env")
    wm = os.path.join(lab.dir, "wm")
    with open(wm, "w") as f:
        # The window manager notes the environment the session gives its programs.
        f.write("#!/bin/sh\nenv > %s.part && mv %s.part %s\nexec openbox --sm-disable\n"
                % (environment, environment, environment))
    os.chmod(wm, 0o755)
    with open(os.path.join(share, "applications", "test-wm.desktop"), "w") as f:
        f.write("[Desktop Entry]\nType=Application\nName=Window manager\nExec=%s\n"
                "NoDisplay=true\n" % wm)
    autostart = os.path.join(lab.dir, "autostart")
    os.makedirs(autostart)
    lab.dialog_record = os.path.join(lab.dir, "dialog.jsonl")
    lab.launch("dialog", [lab.python, os.path.join(HERE, "end_session_dialog.py"),
                          lab.dialog_record])
    lab.wait_for(lambda: lab.owned("org.gnome.Shell"), 10,
                 "the end-session dialog's stand-in")
    env = dict(lab.env, XDG_DATA_DIRS=share + ":/usr/share", XDG_SESSION_TYPE="x11",
               GSETTINGS_SCHEMA_DIR=os.path.join(ROOT, "schemas"), GSETTINGS_BACKEND="keyfile")
    manager = lab.launch(MANAGER, [BINARY, "--builtin", "--session=kelvane-test",
                                           "--disable-acceleration-check",
                                           "--autostart=" + autostart], env=env)
    lab.wait_for(lambda: os.path.exists(environment) and running(lab) or
                 manager.poll() is not None, 40, "gnome-session's Running phase")
    with open(environment) as f:
        given = dict(line.split("=", 1) for line in f.read().splitlines() if "=" in line)
    return dict(env, **{k: given[k] for k in ("SESSION_MANAGER", "XDG_CURRENT_DESKTOP",
                                              "GNOME_DESKTOP_SESSION_ID") if k in given})


def running(lab):
    done = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=" + SERVICE,
                           "/org/gnome/SessionManager", SERVICE + ".IsSessionRunning"],
                          env=lab.env, capture_output=True, text=True)
    return "boolean true" in done.stdout


def dialogs(lab):
    return [json.loads(line) for line in lab.read(lab.dialog_record).splitlines()]


def check(lab, action):
    # The user chose the action already: GNOME asks no second time.
    assert dialogs(lab) == [], dialogs(lab)
    if action == "logoff":
        return
    # logind went on once the session had ended, within its delay.
    died = [t for t, message in lab.witness_saw() if message == "Die"]
    proceeds = lab.logind_calls("ShutdownProceeds")
    assert len(proceeds) == 1 and proceeds[0]["args"][1] < 5.0, proceeds
    assert died and proceeds[0]["time"] >= died[0], (proceeds, died)
