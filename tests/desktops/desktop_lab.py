"""A desktop session of its own for one test: an X server, a private system bus with a recording
logind (tests/support/dbus/fake_logind.py), a private session bus, the AT-SPI bus, and the
desktop's REAL session manager (GNOME, KDE Plasma or Xfce, from Debian's packages), with a
witness program in the session (session_witness) and the real Kelvane started inside it.

Nothing here can power off, reboot or log out the machine: the buses are private, and the test
runs in a mount namespace of its own (Lab.enter_namespace) where a recorder is bound over every
command a session manager could use to reach the host (systemctl, shutdown, poweroff, reboot,
halt, pkexec, xfsm-shutdown-helper). The session managers, their helpers and the program find
logind only on the private system bus.

Both buses are recorded by dbus-monitor (lab.dir/system.monitor, session.monitor); each call
to logind is written down with the process that made it (see Lab.logind_calls).
"""
import glob
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SUPPORT = os.path.join(os.path.dirname(HERE), "support")
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "e2e"))
import kelvane_at as at  # noqa: E402

SKIP = 77
PYTHON = "/usr/bin/python3"
GUARDED = ("systemctl", "shutdown", "poweroff", "reboot", "halt", "pkexec",
           "xfsm-shutdown-helper")
NAMESPACE_MARK = "KELVANE_DESKTOP_LAB_NAMESPACE"


def skip(why):
    print("SKIP: " + why)
    sys.exit(SKIP)


def enter_namespace():
    """Runs this script again in a private mount namespace (once), where the guards can be
    bound; skips where that is not allowed."""
    if os.environ.get(NAMESPACE_MARK) == str(os.getpid()):
        return
    if os.geteuid() != 0:
        skip("the desktop lab needs root (a mount namespace of its own)")
    if shutil.which("unshare") is None:
        skip("unshare is missing (package util-linux)")
    probe = subprocess.run(["unshare", "--mount", "true"], capture_output=True)
    if probe.returncode != 0:
        skip("no mount namespaces here: " + probe.stderr.decode().strip())
    # exec keeps the pid, which marks the namespace as entered.
    os.environ[NAMESPACE_MARK] = str(os.getpid())
    os.execvp("unshare", ["unshare", "--mount", "--propagation", "private", "--",
                          PYTHON] + sys.argv)


_guard_log = None


def _guard():
    """Binds a recorder over every command that could reach the host, once in the namespace;
    the file where it writes each use down."""
    global _guard_log
    if _guard_log is not None:
        return _guard_log
    folder = tempfile.mkdtemp(prefix="kelvane-desktop-guard-")
    log = os.path.join(folder, "guard.log")
    recorder = os.path.join(folder, "guard-recorder")
    with open(recorder, "w") as f:
        f.write('#!/bin/sh\necho "$0 $*" >> %s\nexit 1\n' % log)
    os.chmod(recorder, 0o755)
    places = set()
    for name in GUARDED:
        for prefix in ("/usr/bin", "/usr/sbin", "/bin", "/sbin", "/usr/libexec",
                       "/usr/lib/x86_64-linux-gnu/xfce4/session"):
            path = os.path.join(prefix, name)
            if os.path.exists(path) and os.path.realpath(path) not in places:
                places.add(os.path.realpath(path))
                subprocess.run(["mount", "--bind", recorder, os.path.realpath(path)],
                               check=True)
    _guard_log = log
    return log


SYSTEM_BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path={socket}</listen>
  <auth>EXTERNAL</auth>
  {servicedirs}
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
    <allow user="*"/>
  </policy>
</busconfig>
"""


def _descendants(pid):
    children = {}
    for stat in glob.glob("/proc/[0-9]*/stat"):
        try:
            with open(stat) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        children.setdefault(int(fields[1]), []).append(int(stat.split("/")[2]))
    found, todo = [], [pid]
    while todo:
        for child in children.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


class Lab:
    """One desktop session; `desktop` is a module of this folder (xfce, gnome, kde) with
    start(lab) that starts the session manager and returns the environment of its programs."""

    def __init__(self, desktop, exe, witness, logind_options=()):
        enter_namespace()
        self.desktop = desktop
        self.exe = exe
        self.witness_exe = witness
        self.logind_options = list(logind_options)
        self.dir = tempfile.mkdtemp(prefix="kelvane-desktop-%s-" % desktop.NAME)
        self.processes = []
        self.python = PYTHON
        self.session_env = None
        self.program = None

    # --- starting ----------------------------------------------------------------------

    def launch(self, name, args, env=None, **kwargs):
        log = open(os.path.join(self.dir, name + ".log"), "w")
        process = subprocess.Popen(args, env=env or self.env, stdout=log,
                                   stderr=subprocess.STDOUT, start_new_session=True, **kwargs)
        self.processes.append((name, process))
        return process

    def wait_for(self, predicate, timeout, what):
        return at.wait_until(predicate, timeout, what)

    def _bus(self, name, kind, servicedirs=""):
        """A dbus-daemon of the lab's own. It runs, and starts the services it activates, in
        the lab's environment: nothing of the test's own desktop may leak into the session."""
        socket = os.path.join(self.dir, name + "-bus")
        config = os.path.join(self.dir, name + "-bus.conf")
        with open(config, "w") as f:
            f.write(SYSTEM_BUS_CONFIG.replace("<type>system</type>", "<type>%s</type>" % kind)
                    .format(socket=socket, servicedirs=servicedirs))
        self.launch(name + "-bus", ["dbus-daemon", "--nofork", "--config-file=" + config])
        self.wait_for(lambda: os.path.exists(socket), 5, "the %s bus" % name)
        return "unix:path=" + socket

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.__exit__(*sys.exc_info())
            raise
        return self

    def _start(self):
        self.guard_log = _guard()
        self.guard_calls_before = len(self.read(self.guard_log).splitlines())
        self.home = os.path.join(self.dir, "home")
        self.runtime = os.path.join(self.dir, "runtime")
        os.makedirs(self.home)
        os.makedirs(self.runtime, mode=0o700)
        self.services = os.path.join(self.dir, "services")
        os.makedirs(self.services)
        # The X server picks a free display and says which.
        read, write = os.pipe()
        self.launch("xvfb", ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x800x24",
                             "-nolisten", "tcp"], env=dict(os.environ), pass_fds=(write,))
        os.close(write)
        display = b""
        while not display.endswith(b"\n"):
            chunk = os.read(read, 16)
            if not chunk:
                raise AssertionError("Xvfb did not start")
            display += chunk
        os.close(read)
        system = "unix:path=" + os.path.join(self.dir, "system-bus")
        session = "unix:path=" + os.path.join(self.dir, "session-bus")
        self.env = {
            "PATH": "/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin",
            "HOME": self.home, "USER": "root", "LOGNAME": "root",
            "DISPLAY": ":" + display.decode().strip(),
            "DBUS_SYSTEM_BUS_ADDRESS": system, "DBUS_SESSION_BUS_ADDRESS": session,
            "XDG_RUNTIME_DIR": self.runtime,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_DATA_HOME": os.path.join(self.home, ".local", "share"),
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            "LANG": "C.UTF-8", "NO_AT_BRIDGE": "0",
        }
        self._bus("system", "system")
        # The machine's own system bus is out of reach; its well-known place leads to this one.
        subprocess.run(["mount", "-t", "tmpfs", "-o", "mode=755", "tmpfs", "/run/dbus"],
                       check=True)
        os.symlink(system[len("unix:path="):], "/run/dbus/system_bus_socket")
        self._bus("session", "session",
                  "<servicedir>%s</servicedir><standard_session_servicedirs/>" % self.services)
        for name, address in (("system", system), ("session", session)):
            self.launch(name + "-monitor", ["dbus-monitor", "--address", address])
        self.logind_record = os.path.join(self.dir, "logind.jsonl")
        self.witness_record_file = os.path.join(self.dir, "callers.jsonl")
        logind = self.launch("logind", [PYTHON, os.path.join(SUPPORT, "dbus", "fake_logind.py"),
                                        "--record", self.logind_record] + self.logind_options)
        self.wait_for(lambda: self.owned("org.freedesktop.login1", system) or
                      logind.poll() is not None, 10, "the fake logind")
        self.launch("callers", [PYTHON, os.path.join(HERE, "bus_callers.py"),
                                self.witness_record_file, "org.freedesktop.login1"])
        self.launch("atspi", ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        self.wait_for(lambda: self.owned("org.a11y.Bus"), 10, "the AT-SPI bus")
        self.session_env = self.desktop.start(self)
        # A program of the session that says what it was asked.
        self.witness_record = os.path.join(self.dir, "witness.log")
        self.launch("witness", [self.witness_exe, self.witness_record], env=self.session_env)
        self.wait_for(lambda: "Registered" in self.read(self.witness_record), 10,
                      "the witness's registration with the session manager")
        # The driver's own accessibility tree comes from the lab's session bus.
        os.environ.update({k: self.env[k] for k in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS")})

    def ended(self, name):
        """Whether the processes launched as `name` have all ended."""
        return all(p.poll() is not None for launched, p in self.processes if launched == name)

    def kill(self, name):
        for launched, process in self.processes:
            if launched == name:
                process.kill()

    def owned(self, name, address=None):
        """Whether `name` has an owner on the lab's session bus (or the bus at `address`)."""
        return at.name_owned(name, address or self.env["DBUS_SESSION_BUS_ADDRESS"])

    def session_manager_address(self, pid, timeout=20):
        """SESSION_MANAGER as the session manager `pid` hands it to the programs it starts."""
        def look():
            for child in _descendants(pid):
                try:
                    with open("/proc/%d/environ" % child, "rb") as f:
                        entries = f.read().split(b"\0")
                except OSError:
                    continue
                for entry in entries:
                    if entry.startswith(b"SESSION_MANAGER="):
                        return entry.split(b"=", 1)[1].decode()
            return None
        return self.wait_for(look, timeout, "SESSION_MANAGER in a program of the session")

    def start_program(self, settings, args=(), env=None):
        """The real Kelvane, started in the session as a user starts it."""
        program_env = dict(self.session_env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                           QT_QPA_PLATFORM="xcb", **(env or {}))
        self.program = at.Kelvane(self.exe, settings=settings, args=args)
        self.program.env = program_env
        self.program.start()
        return self.program

    # --- what happened -----------------------------------------------------------------

    @staticmethod
    def read(path):
        try:
            with open(path) as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def witness_saw(self):
        """(unix time, message) of each message the witness got."""
        lines = []
        for line in self.read(self.witness_record).splitlines():
            stamp, _, message = line.partition(" ")
            lines.append((float(stamp), message))
        return lines

    def logind_calls(self, method=None):
        """The calls logind got, each with "caller": the command name of the process that
        made it."""
        callers = {}
        for line in self.read(self.witness_record_file).splitlines():
            entry = json.loads(line)
            callers[entry["name"]] = entry["comm"]
        calls = []
        for line in self.read(self.logind_record).splitlines():
            call = json.loads(line)
            if method is None or call["method"] == method:
                calls.append(call)
        for call in calls:
            call["caller"] = self._caller_of(call, callers)
        return calls

    def _caller_of(self, call, callers):
        # dbus-monitor's lines for the calls to logind name their senders, in the order logind
        # got them; the callers record names the senders' processes.
        same = [c for c in self._logind_record() if c["method"] == call["method"]]
        index = next(i for i, c in enumerate(same) if c["time"] == call["time"])
        lines = [line for line in
                 self.read(os.path.join(self.dir, "system-monitor.log")).splitlines()
                 if "method call" in line and "member=%s " % call["method"] in line + " "
                 and "destination=org.freedesktop.login1" in line]
        if index >= len(lines):
            return None
        sender = lines[index].split("sender=")[1].split()[0]
        return callers.get(sender, sender)

    def _logind_record(self):
        return [json.loads(line) for line in self.read(self.logind_record).splitlines()]

    def power_calls(self):
        return [c for c in self.logind_calls()
                if c["method"] in ("PowerOff", "Reboot", "TerminateSession", "Terminate",
                                   "Suspend")]

    def guard_calls(self):
        return self.read(self.guard_log).splitlines()[self.guard_calls_before:]

    # --- ending ------------------------------------------------------------------------

    def __exit__(self, kind, value, trace):
        if self.program is not None:
            self.program.stop()
        for name, process in reversed(self.processes):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for name, process in reversed(self.processes):
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait(5)
        if kind is None:
            shutil.rmtree(self.dir, ignore_errors=True)
        else:
            print("kept %s for inspection" % self.dir)
            for log in sorted(glob.glob(os.path.join(self.dir, "*.log"))):
                if log.endswith("monitor.log"):
                    continue
                text = self.read(log)
                if text.strip():
                    print("--- %s\n%s" % (os.path.basename(log), text[-3000:]))
        return False
