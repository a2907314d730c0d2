#!/usr/bin/env python3
"""A countdown's exit call, proved under Wine with a relay trace.

kelvane.exe runs in a throwaway Wine prefix of its own with `--reboot 1m`; Wine traces the
calls of the privilege step and ExitWindowsEx (RelayInclude). When the countdown ends the
program must have enabled SeShutdownPrivilege, then asked ExitWindowsEx for a reboot
(EWX_REBOOT, 0x2) with the reason SHTDN_REASON_MINOR_RECONFIG (0x4), and it must end with the
Wine session. Wine's ExitWindowsEx ends the processes of its own prefix (wineboot
--end-session); it never acts on the machine the test runs on.

Needs the X display of the headless desktop (KELVANE_WINE_DISPLAY); skips (77) without one.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
TRACED = "user32.ExitWindowsEx;advapi32.AdjustTokenPrivileges;advapi32.LookupPrivilegeValueA"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wine", required=True)
    parser.add_argument("--program", required=True)
    args = parser.parse_args()

    display = os.environ.get("KELVANE_WINE_DISPLAY")
    if not display:
        print("no X display for Wine: skipped")
        return SKIP
    wineserver = os.path.join(os.path.dirname(args.wine), "wineserver64")
    if not os.path.exists(wineserver):
        wineserver = shutil.which("wineserver") or "wineserver"

    work = tempfile.mkdtemp(prefix="kelvane-exit-call.")
    prefix = os.path.join(work, "prefix")
    folder = os.path.join(work, "Kelvane \u00dcn\u00efc\u00f8d\u00e9")
    os.makedirs(folder)
    shutil.copy(args.program, os.path.join(folder, "kelvane.exe"))
    env = dict(os.environ, WINEPREFIX=prefix, DISPLAY=display, WINEDEBUG="-all",
               WINEDLLOVERRIDES="winedbg.exe=d;mscoree=d;mshtml=d")
    log_path = os.path.join(work, "relay.log")
    try:
        subprocess.run([args.wine, "cmd", "/c", "exit", "0"], env=env, check=True,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=120)
        subprocess.run([args.wine, "reg", "add", r"HKCU\Software\Wine\Debug", "/v",
                        "RelayInclude", "/t", "REG_SZ", "/d", TRACED, "/f"], env=env,
                       check=True, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=60)
        started = time.monotonic()
        with open(log_path, "w") as log:
            program = subprocess.run([args.wine, "kelvane.exe", "--reboot", "1m"], cwd=folder,
                                     env=dict(env, WINEDEBUG="+relay"), stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=log, timeout=180)
        ended = time.monotonic() - started
        subprocess.run([wineserver, "-w"], env=env, timeout=60)
        session_over = time.monotonic() - started

        calls = [line.strip() for line in open(log_path, errors="replace")
                 if re.search(r"Call (user32|advapi32)\.", line)]
        print("\n".join(calls))
        print(f"program ended after {ended:.1f} s with {program.returncode}; "
              f"Wine session over after {session_over:.1f} s")

        failures = []
        exit_calls = [i for i, c in enumerate(calls) if "user32.ExitWindowsEx(" in c]
        if len(exit_calls) != 1:
            failures.append(f"expected one ExitWindowsEx call, saw {len(exit_calls)}")
        else:
            if not re.search(r"Call user32\.ExitWindowsEx\(00000002,00000004\)",
                             calls[exit_calls[0]]):
                failures.append("ExitWindowsEx was not asked for a reboot (2) with reason 4")
            before = calls[:exit_calls[0]]
            if not any('"SeShutdownPrivilege"' in c for c in before):
                failures.append("the shutdown privilege was not looked up before the exit call")
            if not any("advapi32.AdjustTokenPrivileges(" in c for c in before):
                failures.append("the privilege was not enabled before the exit call")
        if ended < 55:
            failures.append(f"the exit call came after {ended:.1f} s, before the minute was over")
        if program.returncode != 0:
            failures.append(f"the program ended with {program.returncode}")
        for failure in failures:
            print("FAILED:", failure)
        return 1 if failures else 0
    finally:
        subprocess.run([wineserver, "-k"], env=env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
