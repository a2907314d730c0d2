#!/usr/bin/python3
"""Drives a running Qt program through its accessibility tree, as assistive technology would.

usage: atspi_drive.py APP STEP...

APP is the program's accessible name (its application name). Each STEP is
ACTION:ROLE:NAME[:VALUE] and works on the first object of that role and accessible name,
waiting up to ten seconds for it to appear:
  find    it must exist
  press   runs its first action (a button's Press, a check or radio button's Toggle)
  value   sets its value (a spin button) to VALUE
Prints one line per step. Exits 1 at the first step that fails, printing the tree.
"""
import sys
import time

import pyatspi

TIMEOUT = 10.0


def wait_for(probe):
    deadline = time.monotonic() + TIMEOUT
    while True:
        found = probe()
        if found is not None or time.monotonic() > deadline:
            return found
        time.sleep(0.05)


def application(name):
    def probe():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == name:
                return app
        return None
    found = wait_for(probe)
    if found is None:
        sys.exit(f"atspi_drive: no application {name!r} on the accessibility bus")
    return found


def dump(node, depth=0):
    if node is None:
        return
    print("  " * depth + f"{node.getRoleName()} {node.name!r}", file=sys.stderr)
    for child in node:
        dump(child, depth + 1)


def descendant(app, role, name):
    found = wait_for(lambda: pyatspi.findDescendant(
        app, lambda o: o is not None and o.getRoleName() == role and o.name == name))
    if found is None:
        print(f"atspi_drive: no {role} {name!r} in:", file=sys.stderr)
        dump(app)
        sys.exit(1)
    return found


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    app = application(argv[1])
    for step in argv[2:]:
        action, role, name, *rest = step.split(":", 3)
        node = descendant(app, role, name)
        if action == "press":
            actions = node.queryAction()
            if actions.nActions < 1 or not actions.doAction(0):
                sys.exit(f"atspi_drive: {role} {name!r} did not take its action")
        elif action == "value":
            node.queryValue().currentValue = float(rest[0])
        elif action != "find":
            sys.exit(f"atspi_drive: unknown action {action!r}")
        print(f"{action} {role} {name!r}: ok", flush=True)


if __name__ == "__main__":
    main(sys.argv)
