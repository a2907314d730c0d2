"""KDE Plasma 5.27's session: ksmserver, with org.kde.Shutdown (plasma-shutdown) started by
the session bus on demand, as Plasma's package sets it up; the binaries unpacked from Debian's
plasma-workspace by fetch-desktops (installing it would pull systemd-sysv), beside openbox as
the window manager."""
import os
import shutil

NAME = "kde"
# The session manager, as the lab knows its process.
MANAGER = "ksmserver"
ROOT = os.path.join(os.environ.get("KELVANE_DESKTOPS_DIR", ""), "kde")
LIBDIR = os.path.join(ROOT, "usr", "lib", "x86_64-linux-gnu")
END_SESSION = ["--dest=org.kde.Shutdown", "/Shutdown", "org.kde.Shutdown.logout"]
SERVICE_CALLED = "org.kde.Shutdown"
REQUESTS = {"shutdown": ("logoutAndShutdown",), "reboot": ("logoutAndReboot",),
            "logoff": ("logout",)}
# plasma-shutdown has ksmserver close the session, then asks logind itself.
POWER_CALLERS = ("plasma-shutdown",)


def available():
    if not os.environ.get("KELVANE_DESKTOPS_DIR"):
        return "KELVANE_DESKTOPS_DIR is unset (tests/desktops/fetch-desktops)"
    for binary in ("ksmserver", "plasma-shutdown"):
        if not os.access(os.path.join(ROOT, "usr", "bin", binary), os.X_OK):
            return "%s is not unpacked in %s" % (binary, ROOT)
    if shutil.which("openbox") is None:
        return "openbox is missing"
    return None


def plasma_env(lab):
    return dict(lab.env, LD_LIBRARY_PATH=LIBDIR,
                QT_PLUGIN_PATH=os.path.join(LIBDIR, "qt5", "plugins"),
                QML2_IMPORT_PATH=os.path.join(LIBDIR, "qt5", "qml"),
                XDG_DATA_DIRS=os.path.join(ROOT, "usr", "share") + ":/usr/share",
                XDG_CONFIG_DIRS=os.path.join(ROOT, "etc", "xdg") + ":/etc/xdg",
                XDG_CURRENT_DESKTOP="KDE", KDE_FULL_SESSION="true", KDE_SESSION_VERSION="5",
                DESKTOP_SESSION="plasma")


def start(lab):
    env = plasma_env(lab)
    # The package's service file, with the unpacked binary and its libraries.
    with open(os.path.join(lab.services, "org.kde.Shutdown.service"), "w") as f:
        f.write("[D-BUS Service]\nName=org.kde.Shutdown\nExec=/usr/bin/env LD_LIBRARY_PATH=%s "
                "XDG_DATA_DIRS=%s %s\n" % (LIBDIR, env["XDG_DATA_DIRS"],
                                          os.path.join(ROOT, "usr", "bin", "plasma-shutdown")))
    lab.launch("openbox", ["openbox", "--sm-disable"], env=env)
    manager = lab.launch(MANAGER, [os.path.join(ROOT, "usr", "bin", "ksmserver"),
                                       "--no-lockscreen"], env=env)
    address = os.path.join(lab.runtime, "KSMserver_" + lab.env["DISPLAY"].replace(":", "_"))
    lab.wait_for(lambda: os.path.exists(address) and
                 lab.owned("org.kde.ksmserver") or
                 manager.poll() is not None, 20, "ksmserver on the session bus")
    with open(address) as f:
        session_manager = f.readline().strip()
    programs = dict(lab.env, XDG_CURRENT_DESKTOP="KDE", KDE_FULL_SESSION="true",
                    KDE_SESSION_VERSION="5", DESKTOP_SESSION="plasma",
                    SESSION_MANAGER=session_manager)
    return programs


def check(lab, action):
    pass
