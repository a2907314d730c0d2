"""Xfce 4.18's session manager, xfce4-session (with xfwm4), as Debian installs it."""
import os
import re
import shutil

NAME = "xfce"
# The session manager, as the lab knows its process.
MANAGER = "xfce4-session"
SERVICE = "org.xfce.SessionManager"


def available():
    missing = [p for p in ("xfce4-session", "xfwm4") if shutil.which(p) is None]
    return "missing: " + ", ".join(missing) if missing else None


def start(lab):
    env = dict(lab.env, XDG_CURRENT_DESKTOP="XFCE", XDG_SESSION_DESKTOP="xfce",
               DESKTOP_SESSION="xfce")
    manager = lab.launch(MANAGER, ["xfce4-session"], env=env)
    lab.wait_for(lambda: lab.owned(SERVICE) or
                 manager.poll() is not None, 20, "xfce4-session on the session bus")
    return dict(env, SESSION_MANAGER=lab.session_manager_address(manager.pid))


END_SESSION = ["--dest=org.xfce.SessionManager", "/org/xfce/SessionManager",
               "org.xfce.Session.Manager.Logout", "boolean:false", "boolean:true"]
SERVICE_CALLED = SERVICE
REQUESTS = {"shutdown": ("Shutdown",), "reboot": ("Restart",), "logoff": ("Logout",)}
# After Shutdown and Restart xfce4-session asks logind itself.
POWER_CALLERS = ("xfce4-session",)


def saved_sessions(lab):
    folder = os.path.join(lab.env["XDG_CACHE_HOME"], "sessions")
    texts = []
    if os.path.isdir(folder):
        for name in sorted(os.listdir(folder)):
            texts.append(lab.read(os.path.join(folder, name)))
    return texts


def check(lab, action):
    # Xfce saves the session as it ends; only the user's autostart choice starts the program.
    for text in saved_sessions(lab):
        assert not re.search(r"_(Program|RestartCommand)=(.*/)?kelvane(,|$)", text, re.M), text
