"""What the fake D-Bus services of the tests share: connecting to a private bus only, serving a
name until SIGTERM/SIGINT, and D-Bus values as JSON for the call records."""
import signal
import sys

import dbus
import dbus.mainloop.glib
from gi.repository import GLib

REAL_SYSTEM_BUS = ("/run/dbus/system_bus_socket", "/var/run/dbus/system_bus_socket")


class FakeError(dbus.DBusException):
    def __init__(self, name, message):
        super().__init__(message, name=name)


def plain(value):
    """D-Bus values as JSON values."""
    if isinstance(value, dbus.Boolean):
        return bool(value)
    if isinstance(value, (dbus.String, dbus.ObjectPath)):
        return str(value)
    if isinstance(value, (list, tuple)):
        return [plain(v) for v in value]
    if isinstance(value, int):
        return int(value)
    return value


def connect(program, address, variable, system_bus=False):
    """The bus at `address`; exits when there is none, or (for a fake of a system service) when
    it is the machine's real system bus."""
    if not address:
        sys.exit("%s: no bus (set %s or --bus)" % (program, variable))
    if system_bus and any(socket in address for socket in REAL_SYSTEM_BUS):
        sys.exit("%s: refusing the machine's real system bus" % program)
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    return dbus.bus.BusConnection(address)


def serve(program, bus, name):
    """Owns `name` (never queueing behind another owner), prints "ready" and runs until
    SIGTERM or SIGINT, or until the bus goes. Create the objects first, so a client that sees the name finds them."""
    owned = bus.request_name(name, dbus.bus.NAME_FLAG_DO_NOT_QUEUE)
    if owned != dbus.bus.REQUEST_NAME_REPLY_PRIMARY_OWNER:
        sys.exit("%s: %s is taken on that bus" % (program, name))
    loop = GLib.MainLoop()
    for signum in (signal.SIGTERM, signal.SIGINT):
        GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signum, loop.quit)
    # Started by the bus on demand, it goes with the bus.
    bus.call_on_disconnection(lambda _connection: loop.quit())
    print("ready", flush=True)
    loop.run()
