#!/usr/bin/env python3
"""The Windows installer under Wine: a silent install into a folder with letters outside
every ANSI code page, the installed program answers --version, the uninstaller takes
everything away again. Runs in the Wine prefix of scripts/test-windows (WINEPREFIX); skips
(77) when the package has not been built (scripts/package-windows).
"""

import argparse
import os
import subprocess
import sys
import time

SKIP = 77
# No blanks: /D= takes the rest of the command line unquoted, and Wine quotes an argument
# with blanks.
FOLDER = "Kelvane\u00dcn\u00efc\u00f8d\u00e9\u6642\u8a08"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wine", required=True)
    parser.add_argument("--setup", required=True)
    args = parser.parse_args()
    if not os.path.exists(args.setup):
        print(f"no {args.setup}: run scripts/package-windows; skipped")
        return SKIP
    prefix = os.environ.get("WINEPREFIX")
    if not prefix:
        print("WINEPREFIX is not set; run through scripts/test-windows")
        return 1

    def wine(*command, **kwargs):
        return subprocess.run([args.wine, *command], stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=120, **kwargs)

    target = "C:\\" + FOLDER
    host_target = os.path.join(prefix, "drive_c", FOLDER)
    failures = []
    result = wine(args.setup, "/S", "/D=" + target)
    if result.returncode != 0:
        failures.append(f"the installer ended with {result.returncode}")
    for name in ("kelvane.exe", "uninstall.exe"):
        if not os.path.exists(os.path.join(host_target, name)):
            failures.append(f"{name} is not in {host_target}")
    version = wine(os.path.join(host_target, "kelvane.exe"), "--version")
    if version.stdout.decode(errors="replace").strip() != "kelvane 0.8":
        failures.append(f"--version said {version.stdout!r}")
    key = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\KelvanePRO"
    if b"Kelvane PRO" not in wine("reg", "query", key, "/v", "DisplayName").stdout:
        failures.append("no uninstall entry")

    wine(os.path.join(host_target, "uninstall.exe"), "/S")
    # The uninstaller runs on from a copy of itself; wait for it to finish.
    deadline = time.monotonic() + 30
    while os.path.exists(host_target) and time.monotonic() < deadline:
        time.sleep(0.2)
    if os.path.exists(host_target):
        failures.append(f"the uninstaller left {os.listdir(host_target)}")
    if wine("reg", "query", key).returncode == 0:
        failures.append("the uninstall entry is still there")

    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
