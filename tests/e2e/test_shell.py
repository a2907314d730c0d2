#!/usr/bin/env python3
"""Start-up and the tray: the splash shows for about two seconds with no main window; then the
main window shows the "Main Timer" page; the tray menu starts and pauses a countdown, sends the
window to the tray, a double-click brings it back, and "Exit" ends the program."""
import sys
import time

import kelvane_at as at


def main(exe):
    at.require_desktop()
    with at.Kelvane(exe) as program:
        splash = at.wait_until(lambda: at.x_windows("Splash", pid=program.process.pid), 5, "the splash window")
        splash_at = time.monotonic()
        assert at.x_geometry(splash[0])[2:] == (400, 322), at.x_geometry(splash[0])
        # While the splash shows, no main window exists. The main window is asked for first:
        # the splash goes before the main window comes, so a splash still there after a main
        # window was seen would mean both at once.
        while True:
            main_seen = at.x_windows("Kelvane PRO.*", pid=program.process.pid)
            splash_there = at.x_windows("Splash", pid=program.process.pid)
            assert not (main_seen and splash_there), "a main window showed beside the splash"
            if not splash_there:
                break
            time.sleep(0.02)
        shown_for = time.monotonic() - splash_at
        print("splash shown for %.2f s" % shown_for)
        # Two seconds, seen by polling: a busy machine may find the window late or the hide
        # late by a few tenths.
        assert 1.5 <= shown_for <= 3.5, shown_for
        # Hidden for good: its window is destroyed, not kept unmapped.
        at.wait_until(lambda: not at.x_windows("Splash", pid=program.process.pid, visible=False),
                      3, "the splash's window to be destroyed")

        window = program.window()
        # The "Main Timer" page is the one in front.
        at.find(window, "label", "<< Timer stopped >>", showing=True)
        at.find(window, "push button", "Start Timer", showing=True)

        at.tray_menu(program, "Start Timer")
        at.countdown_seconds(window, below=300, timeout=3)
        at.tray_menu(program, "Stop Timer")
        at.find(window, "label", "<< Timer stopped >>", timeout=2)
        assert window.name == "Kelvane PRO v.0.8 - K.L.V.", window.name

        at.tray_menu(program, "Send to tray")
        at.wait_until(lambda: not at.x_windows("Kelvane PRO v.0.8 - K.L.V.", pid=program.process.pid), 3,
                      "the window to go to the tray")
        at.click_window(at.tray_icon(program), button=1, repeat=2)
        at.wait_until(lambda: at.x_windows("Kelvane PRO v.0.8 - K.L.V.", pid=program.process.pid), 3,
                      "the window to come back")

        at.tray_menu(program, "Exit")
        code = at.wait_until(lambda: program.process.poll() is not None, 5,
                             "the program to end") and program.process.returncode
        assert code == 0, code
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
