#!/usr/bin/env python3
"""Skins in the real program: the Skin Changer lists the skin files of the working directory;
choosing "Midnight.bskn" and "Select" restyles the window at once (its caption bar turns from
the built-in blue to Midnight's dark picture) and stores the choice in settings.ini; after a
restart the window shows Midnight from its very first picture on."""
import glob
import os
import subprocess
import sys

import kelvane_at as at

TITLE = "Kelvane PRO v. 0.8 - K.L.V."


def caption_colour(window_id, path):
    """Grabs the window into `path` and gives the colour in the middle of its caption bar, left
    of the buttons and right of the caption text (the window is frameless: its top rows are
    the skinned caption)."""
    subprocess.run(["import", "-window", str(window_id), path], check=True)
    out = subprocess.run(["convert", path, "-crop", "1x1+380+12", "-depth", "8", "txt:-"],
                         capture_output=True, text=True, check=True).stdout
    # "0,0: (r,g,b)  #RRGGBB  srgb(...)"
    rgb = out.splitlines()[-1].split("#")[1][:6]
    return tuple(int(rgb[i:i + 2], 16) for i in (0, 2, 4))


def painted_caption(window_id, path, seen):
    """The caption's colour once the window has painted it (an unpainted window grabs as plain
    white or black); every colour grabbed on the way goes into `seen`."""
    def look():
        colour = caption_colour(window_id, path)
        seen.append(colour)
        return colour if colour not in ((255, 255, 255), (0, 0, 0)) and max(colour) < 245 \
            else None
    return at.wait_until(look, 10, "the window to paint its caption")


def is_builtin_blue(c):
    return c[2] > 100 and c[2] > c[0] + 40


def is_midnight_dark(c):
    return max(c) < 70


def main(exe):
    at.require_desktop()
    program = at.Kelvane(exe)
    skins = sorted(glob.glob(os.path.join(os.path.dirname(exe), "*.bskn")))
    assert len(skins) >= 3, skins
    for skin in skins:
        subprocess.run(["cp", skin, program.dir], check=True)
    with program:
        window = program.window()
        main_id = at.wait_until(lambda: at.x_windows(TITLE, pid=program.process.pid), 5,
                                "the main window")[0]
        before = painted_caption(main_id, os.path.join(program.dir, "before.png"), [])
        assert is_builtin_blue(before), before

        at.select_tab(window, "ShutDown Settings")
        at.press(at.find(window, "page tab", "K.L.V Skin Changer", showing=True))
        files = at.find(window, "list", "Skin files", showing=True)
        names = [files.getChildAtIndex(i).name for i in range(files.childCount)]
        assert names == ["Derode.bskn", "Midnight.bskn", "Sandstone.bskn"], names

        # A list item's one action ("Toggle") selects it, as assistive technology offers it.
        at.press(files.getChildAtIndex(names.index("Midnight.bskn")))
        at.press(at.find(window, "push button", "Select", showing=True))
        after = at.wait_until(
            lambda: (lambda c: c if is_midnight_dark(c) else None)(
                caption_colour(main_id, os.path.join(program.dir, "after.png"))),
            5, "the caption bar to take the Midnight skin")
        print("caption before %s, after Select %s" % (before, after))

        with open(program.settings_path()) as f:
            stored = f.read()
        assert "CompressedSkin=%s/Midnight.bskn" % program.dir in stored, stored
        assert "CompressedSkinDir=%s/" % program.dir in stored, stored

        program.stop()
        program.start()
        # The very first picture of the window is already skinned.
        restarted = at.wait_until(lambda: at.x_windows(TITLE, pid=program.process.pid), 15,
                                  "the main window after the restart")[0]
        seen = []
        first = painted_caption(restarted, os.path.join(program.dir, "restarted.png"), seen)
        assert is_midnight_dark(first), seen
        assert not any(is_builtin_blue(c) for c in seen), seen
        print("caption after the restart %s" % (first,))
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
