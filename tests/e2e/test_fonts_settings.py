#!/usr/bin/env python3
"""The Fonts Settings page driven through its accessibility tree: the colour lists, the effect
list and the depth preview on "EXAMPLE"; "Save font settings" writes section Font; then the
main page draws its labels extruded from yellow to maroon behind red text."""
import sys
import time

import kelvane_at as at

SETTINGS = ("[Settings]\r\nAlert=visual\r\nWarnBefore=20\r\n"
            "[CheckBoxes]\r\nWarnMe=1\r\nAutoStart=0\r\nSavePos=0\r\nTrayWhenMinimized=0\r\n"
            "[StartUp]\r\nAutoStart=0\r\n[TimeUsed]\r\nHour=0\r\nMinute=5\r\n"
            "[Font]\r\nEffectType=Shadow\r\nColor=clBlack\r\nNearColor=clBlack\r\n"
            "FarColor=clBlack\r\nDepth=2\r\n")

RED = (255, 0, 0)
# Layers 2 to 5 of yellow to maroon in five; layer 1 lies under the text's light copy.
LAYERS = [(204, 153, 0), (179, 102, 0), (153, 51, 0), (128, 0, 0)]


def font_section(path):
    with open(path, newline="") as f:
        text = f.read()
    return text[text.index("[Font]"):].split("\r\n[")[0]


def main(exe):
    at.require_desktop()
    with at.Kelvane(exe, settings=SETTINGS) as program:
        window = program.window()
        at.select_tab(window, "Settings")
        at.select_tab(window, "Fonts Settings")
        example = at.find(window, "label", "EXAMPLE", showing=True)
        at.find(window, "panel", "Select font Colours", showing=True)

        # Picked as a user does; each list then shows its choice.
        for caption, index, shown in (("Font colour", 9, "clRed"), ("Near Colour", 11, "clYellow"),
                                      ("Far Colour", 1, "clMaroon"), ("Effect type", 1, "Extrude")):
            combo = at.labelled(window, caption)
            at.choose(combo, index)
            at.wait_until(lambda: combo.name == shown, 3, "%s showing %s" % (caption, shown))
        depth = at.find(window, "spin button", "Depth", showing=True)
        at.set_value(depth, 5)
        at.wait_until(lambda: at.value(depth) == 5, 3, "the depth 5")

        # The preview: the example shows the red text and the layers, the main page's labels
        # do not yet.
        time.sleep(0.3)
        seen = set(at.screen_pixels(example).values())
        assert RED in seen, "no red text on the example"
        assert all(layer in seen for layer in LAYERS), [l for l in LAYERS if l not in seen]
        at.select_tab(window, "Main Timer")
        time.sleep(0.3)
        seen = set(at.screen_pixels(at.find(window, "label", "ShutDown", showing=True)).values())
        assert RED not in seen and not any(layer in seen for layer in LAYERS), "previewed on act"
        at.select_tab(window, "Settings")

        at.press(at.find(window, "push button", "Save font settings", showing=True))
        # Each key reaches the file as it is written; the last one ends the save.
        expected = ("[Font]\r\nEffectType=Extrude\r\nColor=clRed\r\nNearColor=clYellow"
                    "\r\nFarColor=clMaroon\r\nDepth=5\r\n")
        at.wait_until(lambda: font_section(program.settings_path()) == expected, 3,
                      "the saved section Font")

        at.select_tab(window, "Main Timer")
        time.sleep(0.4)
        for caption in ("ShutDown", "<< Timer stopped >>"):
            label = at.find(window, "label", caption, showing=True)
            seen = set(at.screen_pixels(label).values())
            missing = [layer for layer in LAYERS if layer not in seen]
            assert RED in seen and not missing, (caption, missing)
            print("%s: red text and the four visible layers drawn" % caption)
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
