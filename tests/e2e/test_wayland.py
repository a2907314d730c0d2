#!/usr/bin/env python3
"""The real program as a native Wayland client of real compositors run headless (weston; sway
and KWin with waybar as their StatusNotifier tray host), driven through its accessibility tree:

- the stored window place survives a save: the compositor keeps the place to itself and the
  frame reads 0,0 there, which used to be written as Left=0, Top=0;
- the alert comes with an urgent desktop notice (a real dunst), whose "CANCEL TIMER" stops the
  countdown and closes the alert, as the button does;
- sway: "Send to tray" from the tray menu hides the window and one activation of the icon
  (what waybar sends for a click) brings it back, twice in a row; "Exit" ends the program with
  status 0; no fade is tried where the compositor cannot fade (Qt used to warn at each frame);
- sway's XWayland: a caption drag with a mouse (a virtual pointer) moves the window as far as
  the mouse went, and the place stored is the one the window really has (the program used to
  move it itself, which XWayland on sway ignores, and stored where it thought it went);
- KWin, natively and under its XWayland: the alert that comes while another program is active
  is a dialog of the main window, comes above that program, and its notice stays when the
  other program is activated again (where the alert may go behind it); under XWayland the alert
  is not hidden while the other program is active (KWin hides a utility window of an inactive
  program: the alert used to be one);
- KWin: a minimised window comes back from the tray menu's "Restore", from one activation of
  the icon and from a second start, twice each (a client cannot leave "minimised" on Wayland);
- Qt warns on stderr of nothing the program asks, up to the end.
"""
import os
import re
import subprocess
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


def main(exe, pointer=None):
    at.require_desktop()
    if not wayland.Weston.available():
        print("SKIP: weston or Qt's Wayland platform (qt6-wayland) is missing")
        sys.exit(at.SKIP)
    if not notification_server.Dunst.available():
        print("SKIP: dunst is missing")
        sys.exit(at.SKIP)
    compositors = [wayland.Weston]
    for optional in (wayland.Sway, wayland.KWin):
        if optional.available():
            compositors.append(optional)
        else:
            print("%s, Xwayland or waybar is missing: no run on it" % optional.name)
    for kind in compositors:
        with kind() as compositor:
            print("--- %s" % compositor.name)
            run_on(exe, compositor)
            if isinstance(compositor, wayland.Sway):
                if pointer:
                    caption_drag(exe, compositor, pointer)
                else:
                    print("no virtual pointer built (wayland-client, wayland-scanner): no drag")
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
    if isinstance(compositor, wayland.KWin):
        for other, caption, env in (
                (["weston-terminal"], "Wayland Terminal", wayland_env),
                (["xmessage", "-geometry", "600x400+100+100", "another program"], "xmessage",
                 compositor.xwayland_env())):
            alert_beside(exe, compositor, env, other, caption)
        minimise_cycles(exe, compositor)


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


def caption_drag(exe, sway, pointer_program):
    """A drag of the caption under XWayland, with a mouse, then a save."""
    env = sway.xwayland_env()
    pointer = wayland.VirtualPointer(pointer_program, sway.client_env())
    try:
        with at.Kelvane(exe, settings=SETTINGS, env=env) as program:
            window = program.window()
            pid = program.process.pid

            def rect():
                found = [w for w in sway.windows() if w["pid"] == pid and
                         w.get("shell") == "xwayland" and w.get("visible")]
                return found[0]["rect"] if found else None

            before = at.wait_until(rect, 10, "the window at sway")
            grip = (before["x"] + 60, before["y"] + 8)
            pointer.drag(grip, (grip[0] + 200, grip[1] + 120))
            # A busy machine delivers the last motions a little later: the end of the move.
            moved = lambda: (rect()["x"] - before["x"], rect()["y"] - before["y"]) == (200, 120)
            at.wait_until(moved, 5, "the window moved as far as the mouse went")
            after = rect()
            print("xwayland drag: %r -> %r" % (before, after))
            at.select_tab(window, "Settings")
            at.select_tab(window, "General Settings")
            save = at.find(window, "push button", "Save All Settings", showing=True)

            def saved_place():
                # The window system tells the program its new place a moment after the move
                # (later on a busy machine): saved again until it has heard.
                at.press(save)
                time.sleep(0.3)
                return (stored(program.settings_path(), "Left"),
                        stored(program.settings_path(), "Top")) == (after["x"], after["y"])
            at.wait_until(saved_place, 5, "the real place stored", interval=0.2)
            quiet(program)
    finally:
        pointer.close()


def alert_beside(exe, kwin, env, other_command, other_caption):
    """The alert comes while another program is active; that program is activated again."""
    args, faked = faults.short_countdown("--shutdown", 24)
    faked.update(env)
    x11 = env["QT_QPA_PLATFORM"] == "xcb"
    with notification_server.Dunst() as server, \
            at.Kelvane(exe, settings=faults.settings(warn_before=20, minute=5), env=faked,
                       args=args) as program:
        program.window()
        other = subprocess.Popen(other_command, env=dict(os.environ, **env))
        try:
            pid = program.process.pid

            def windows():
                found = kwin.windows()
                theirs = [w for w in found if w["caption"] == other_caption]
                return ({w["caption"]: w for w in found if w["pid"] == pid},
                        theirs[0] if theirs else None)

            at.wait_until(lambda: (windows()[1] or {}).get("active"), 10,
                          "the other program active")
            faults.alert_window(program, timeout=30)
            mine, theirs = at.wait_until(lambda: "Alert !" in windows()[0] and windows(), 5,
                                         "the alert at KWin")
            alert = mine["Alert !"]
            print("%s: alert %r, other %r" % ("XWayland" if x11 else "Wayland", alert, theirs))
            # KWin tells a dialog by its X11 window type; xdg-shell has only the parent.
            assert alert["transient"] and alert["dialog"] == x11 and not alert["hidden"], alert
            assert alert["stacking"] > theirs["stacking"], (alert, theirs)
            assert len(at.wait_until(server.notices, 5, "the alert's notice")) == 1

            kwin.activate(theirs["caption"])
            mine, theirs = at.wait_until(lambda: windows()[1]["active"] and windows(), 5,
                                         "the other program active again")
            alert = mine["Alert !"]
            print("  after the other's activation: alert %r" % alert)
            assert not alert["hidden"] and not alert["minimized"], alert
            assert server.displayed() == 1, "the notice went while the alert shows"
            server.choose("CANCEL TIMER")
            at.wait_until(lambda: not faults.shown_windows(program, "Alert !"), 5,
                          "the alert's end")
        finally:
            at.stop_process(other)
        quiet(program)


def minimise_cycles(exe, kwin):
    """Minimise, then each way back, twice."""
    settings = SETTINGS.replace("TrayWhenMinimized=1", "TrayWhenMinimized=0")
    with at.Kelvane(exe, settings=settings, env=kwin.client_env()) as program:
        window = program.window()
        pid = program.process.pid
        tray = wayland.TrayItem(pid)

        def minimized():
            return [w["minimized"] for w in kwin.windows() if w["pid"] == pid] == [True]

        def second_start():
            subprocess.run([program.exe], cwd=program.dir, env=program.env, timeout=20,
                           check=True, capture_output=True)

        ways = (("the tray menu's Restore", lambda: tray.choose("Restore")),
                ("one activation of the icon", tray.activate),
                ("a second start", second_start))
        for round_ in (1, 2):
            for way, restore in ways:
                at.press(at.find(window, "push button", "Minimize", showing=True))
                at.wait_until(minimized, 5, "the window minimised (round %d)" % round_)
                restore()
                at.wait_until(lambda: not minimized(), 5,
                              "the window back from %s (round %d)" % (way, round_))
        quiet(program)


def quiet(program):
    """Ends the program; its output holds no warning."""
    program.process.terminate()
    program.process.wait(10)
    noise = [line for line in program.output().splitlines() if WARNING.search(line)]
    print("stderr: %r" % program.output()[-500:])
    assert not noise, noise


if __name__ == "__main__":
    main(*sys.argv[1:3])
