#!/usr/bin/env python3
"""Takes the README's screenshots of the real program inside the headless desktop:
    scripts/headless-desktop run DIR /usr/bin/python3 tests/e2e/screenshots.py EXE docs/
The splash, every page (Fonts Settings with a choice previewed, When with a quiet computer
chosen), the open tray menu and the alert window over the main window; then for each skin packed beside EXE its Main Timer, its
Skin Changer and its alert window."""
import glob
import os
import subprocess
import sys
import time

import kelvane_at as at

SETTINGS = """[Settings]
Alert=visualandaudio
WarnBefore=59
[CheckBoxes]
WarnMe=1
AutoStart=0
SavePos=0
TrayWhenMinimized=0
TimeUsed=1
[StartUp]
AutoStart=0
SavedPos=0
TrayWhenMinimized=0
[TimeUsed]
Hour=0
Minute=1
[Font]
EffectType=Shadow
Color=clBlack
NearColor=clBlack
FarColor=clBlack
Depth=2
[Version]
CurVersion=0.8
"""

PAGES = [
    ("page-main-timer", ["Main Timer"]),
    ("page-shutdown-settings", ["ShutDown Settings", "General Settings"]),
    ("page-skin-changer", ["ShutDown Settings", "K.L.V Skin Changer"]),
    ("page-alerts", ["Alerts"]),
    ("page-settings-general", ["Settings", "General Settings"]),
    ("page-system-time", ["Settings", "System time syncronizer"]),
    ("page-about", ["About"]),
]


def grab(window_id, path):
    subprocess.run(["import", "-window", str(window_id), path], check=True)


def grab_screen_area(path, x, y, w, h):
    subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (w, h, x, y), path],
                   check=True)


def show_page(window, tabs):
    for caption in tabs:
        # The outer tab first, then the inner one (captions repeat across controls).
        tab = [t for t in at.find_all(window, "page tab")
               if t.name == caption and t.getState().contains(at._state("STATE_SHOWING"))]
        at.press(tab[0])
        time.sleep(0.3)
    time.sleep(0.4)


def grab_alert_over(program, main_id, path):
    """Starts the countdown and grabs the alert window over the main window, then cancels."""
    window = program.window()
    at.press(at.find(window, "push button", "Start Timer"))
    alert = at.wait_until(lambda: at.x_windows("Alert !", pid=program.process.pid), 6,
                          "the alert window")
    time.sleep(1.2)
    x, y, w, h = at.x_geometry(main_id)
    ax, ay, aw, ah = at.x_geometry(alert[0])
    left, top = min(x, ax) - 10, min(y, ay) - 30
    right, bottom = max(x + w, ax + aw) + 10, max(y + h, ay + ah) + 10
    grab_screen_area(path, left, top, right - left, bottom - top)
    at.press(at.find(program.application(), "push button", "CANCEL TIMER"))


def skin_shots(exe, out, skin):
    """The program with `skin` saved: its Main Timer, its Skin Changer with the skin's row
    selected, and its alert window."""
    name = os.path.splitext(os.path.basename(skin))[0]
    settings = SETTINGS.replace("[Settings]\n", "[Settings]\nCompressedSkin=%s\n"
                                "CompressedSkinDir=%s/\n" % (skin, os.path.dirname(skin)))
    program = at.Kelvane(exe, settings=settings)
    for other in glob.glob(os.path.join(os.path.dirname(skin), "*.bskn")):
        subprocess.run(["cp", other, program.dir], check=True)
    with program:
        window = program.window()
        main_id = at.wait_until(
            lambda: at.x_windows("Kelvane PRO.*", pid=program.process.pid), 5, "main window")[0]
        time.sleep(0.5)
        grab(main_id, os.path.join(out, "skin-%s-main.png" % name.lower()))
        show_page(window, ["ShutDown Settings", "K.L.V Skin Changer"])
        files = at.find(window, "list", "Skin files", showing=True)
        for i in range(files.childCount):
            if files.getChildAtIndex(i).name == name + ".bskn":
                at.press(files.getChildAtIndex(i))
        time.sleep(0.3)
        grab(main_id, os.path.join(out, "skin-%s-changer.png" % name.lower()))
        show_page(window, ["Main Timer"])
        grab_alert_over(program, main_id, os.path.join(out, "skin-%s-alert.png" % name.lower()))


def main(exe, out):
    at.require_desktop()
    os.makedirs(out, exist_ok=True)
    skins = sorted(glob.glob(os.path.join(os.path.dirname(os.path.abspath(exe)), "*.bskn")))
    program = at.Kelvane(exe, settings=SETTINGS)
    for skin in skins:
        subprocess.run(["cp", skin, program.dir], check=True)
    with program:
        splash = at.wait_until(lambda: at.x_windows("Splash", pid=program.process.pid), 5,
                               "the splash")
        time.sleep(0.5)
        grab(splash[0], os.path.join(out, "splash.png"))
        window = program.window()
        main_id = at.wait_until(
            lambda: at.x_windows("Kelvane PRO.*", pid=program.process.pid), 5, "main window")[0]
        for name, tabs in PAGES:
            show_page(window, tabs)
            grab(main_id, os.path.join(out, name + ".png"))
        # The Fonts Settings page previewing red text extruded from yellow to maroon.
        at.select_tab(window, "Settings")
        at.select_tab(window, "Fonts Settings")
        for caption, index in (("Font colour", 9), ("Near Colour", 11), ("Far Colour", 1),
                               ("Effect type", 1)):
            at.choose(at.labelled(window, caption), index)
        at.set_value(at.find(window, "spin button", "Depth", showing=True), 5)
        time.sleep(0.4)
        grab(main_id, os.path.join(out, "page-settings-fonts.png"))
        # When: a quiet computer with two limits; then the countdown again, for the alert.
        show_page(window, ["ShutDown Settings", "When"])
        for role, caption in (("radio button", "when the computer is quiet"),
                              ("check box", "CPU under"), ("check box", "network under")):
            at.press(at.find(window, role, caption, showing=True))
        time.sleep(0.3)
        grab(main_id, os.path.join(out, "page-when.png"))
        at.press(at.find(window, "radio button", "after the time set", showing=True))
        at.press([t for t in at.find_all(window, "page tab") if t.name == "Main Timer"][0])

        at.click_window(at.tray_icon(program), button=3)
        time.sleep(0.6)
        grab_screen_area(os.path.join(out, "tray-menu.png"), 1280 - 260, 0, 260, 200)
        subprocess.run(["xdotool", "key", "Escape"], check=True)

        grab_alert_over(program, main_id, os.path.join(out, "alert-window.png"))
    for skin in skins:
        skin_shots(exe, out, skin)
    print("screenshots in", out)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
