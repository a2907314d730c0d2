#!/usr/bin/env python3
"""The real program as a native Wayland client of real compositors run headless (weston; sway
with waybar as its StatusNotifier tray host), driven through its accessibility tree:

- the stored window place survives a save: the compositor keeps the place to itself and the
  frame reads 0,0 there, which used to be written as Left=0, Top=0;
- the alert comes with an urgent desktop notice (a real dunst), whose "CANCEL TIMER" stops the
  countdown and closes the alert, as the button does;
- sway: "Send to tray" from the tray menu hides the window and one activation of the icon
  (what waybar sends for a click) brings it back, twice in a row; "Exit" ends the program with
  status 0; no fade is tried where the compositor cannot fade (Qt used to warn at each frame);
- Qt warns on stderr of nothing the program asks, up to the end.
"""
import os
import re
import sys
import time

import kelvane_at as at
import notification_server
import wayland

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "faults"))
import faults  # noqa: E402

SETTINGS = ("[Settings]\r\nAlert=visual\r\nWarnBefore=20\r\nAlertWAV=\r\n"
            "[CheckBoxes]\r\nWarnMe=0\r\nAutoStart=0\r\nSavePos=1\r\nTrayWhenMinimized=1\r\n"
            "[StartUp]\r\nAutoStart=0\r\nSavedPos=1\r\n[TimeUsed]\r\nHour=0\r\nMinute=5\r\n"
            "[Pos]\r\nLeft=300\r\nTop=200\r\nWidth=480\r\nHeight=264\r\n"
            "[Font]\r\nEffectType=Shadow\r\nColor=clBlack\r\nNearColor=clBlack\r\n"
            "FarColor=clBlack\r\nDepth=2\r\n")
WARNING = re.compile(r"does not support|QWaylandWindow|warning|No such signal", re.I)


def stored(path, key):
    with open(path, newline="") as f:
        match = re.search(r"\[Pos\]\r\n(?:.*\r\n)*?%s=(-?\d+)" % key, f.read())
    return int(match.group(1)) if match else None


def main(exe):
    at.require_desktop()
    if not wayland.Weston.available():
        print("SKIP: weston or Qt's Wayland platform (qt6-wayland) is missing")
        sys.exit(at.SKIP)
    if not notification_server.Dunst.available():
        print("SKIP: dunst is missing")
        sys.exit(at.SKIP)
    compositors = [wayland.Weston]
    if wayland.Sway.available():
        compositors.append(wayland.Sway)
    else:
        print("sway or waybar is missing: weston only")
    for kind in compositors:
        with kind() as compositor:
            print("--- %s" % compositor.name)
            run_on(exe, compositor)
    print("ok")


def run_on(exe, compositor):
    wayland_env = compositor.client_env()
    with at.Kelvane(exe, settings=SETTINGS, env=wayland_env) as program:
        window = program.window()
        at.select_tab(window, "Settings")
        at.select_tab(window, "General Settings")
        at.press(at.find(window, "push button", "Save All Settings", showing=True))
        at.wait_until(lambda: stored(program.settings_path(), "Width") == 480, 5, "the save")
        time.sleep(0.3)
        assert stored(program.settings_path(), "Left") == 300, open(program.settings_path()).read()
        assert stored(program.settings_path(), "Top") == 200
        quiet(program)

    # The alert, with its notice; the notice's "CANCEL TIMER" does what the button does.
    args, env = faults.short_countdown("--shutdown", 26)
    env.update(wayland_env)
    with notification_server.Dunst() as server, \
            at.Kelvane(exe, settings=faults.settings(warn_before=20, minute=5), env=env,
                       args=args) as program:
        window = program.window()
        faults.alert_window(program, timeout=30)
        notices = at.wait_until(server.notices, 5, "the alert's notice")
        print("notice: %r" % (notices,))
        assert notices[0][1] == "Alert !" and notices[0][3] == "CRITICAL", notices
        assert re.match(r"Your computer will ShutDown in  \d+ seconds$", notices[0][2]), notices
        server.choose("CANCEL TIMER")
        at.find(window, "label", "<< Timer stopped >>", timeout=5)
        at.wait_until(lambda: not faults.shown_windows(program, "Alert !"), 5, "the alert's end")
        at.wait_until(lambda: server.displayed() == 0, 5, "the notice's end")
        quiet(program)

    if isinstance(compositor, wayland.Sway):
        tray_cycles(exe, wayland_env)


def tray_cycles(exe, wayland_env):
    with at.Kelvane(exe, settings=SETTINGS, env=wayland_env) as program:
        window = program.window()
        tray = wayland.TrayItem(program.process.pid)
        showing = at._state("STATE_SHOWING")
        for round_ in (1, 2):
            tray.choose("Send to tray")
            at.wait_until(lambda: not window.getState().contains(showing), 5,
                          "the window in the tray (round %d)" % round_)
            tray.activate()
            at.wait_until(lambda: window.getState().contains(showing), 5,
                          "the window back after one activation (round %d)" % round_)
        tray.choose("Exit")
        program.process.wait(15)
        assert program.process.returncode == 0, program.process.returncode
        noise = [line for line in program.output().splitlines() if WARNING.search(line)]
        assert not noise, noise


def quiet(program):
    """Ends the program; its output holds no warning."""
    program.process.terminate()
    program.process.wait(10)
    noise = [line for line in program.output().splitlines() if WARNING.search(line)]
    print("stderr: %r" % program.output()[-500:])
    assert not noise, noise


if __name__ == "__main__":
    main(sys.argv[1])
