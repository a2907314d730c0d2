#!/usr/bin/env python3
"""How cmake/wine-emulator.sh runs a test program, against a stand-in for Wine.

The stand-in plays one part per start, from a plan: "pass", "fail" (a test failed), "silent"
(Wine gave up at once without a word) or "abort" (the program's work is done, and then the
loader aborts the process as it ends). Only what Wine cut short is started again, twice at
most; the result of the run that counts is the emulator's, and a test listing is printed from
that run alone.
"""

import argparse
import os
import subprocess
import sys
import tempfile

FAKE_WINE = r"""#!/bin/bash
n=$(( $(cat "$FAKE_WINE_STARTS" 2>/dev/null || echo 0) + 1 ))
echo "$n" >"$FAKE_WINE_STARTS"
part=$(cut -d, -f"$n" <<<"$FAKE_WINE_PLAN")
case $part in
pass) echo "start $n: $*"; exit 0 ;;
fail) echo "start $n: [  FAILED  ] 1 test"; exit 1 ;;
silent) exit 1 ;;
abort)
    echo "start $n: [  PASSED  ] 1 test."
    echo "Inconsistency detected by ld.so: dl-fini.c: 87: _dl_fini: Assertion \`ns != LM_ID_BASE || i == nloaded' failed!" >&2
    exit 127 ;;
esac
"""

# plan, arguments, exit status, starts, what the output must be (None: not checked)
CASES = [
    ("abort,pass", ["t.exe", "--gtest_filter=A.B"], 0, 2, None),
    ("silent,pass", ["t.exe"], 0, 2, None),
    ("abort,abort,abort", ["t.exe"], 127, 3, None),
    ("silent,abort,fail", ["t.exe"], 1, 3, None),
    ("fail,pass", ["t.exe"], 1, 1, "start 1: [  FAILED  ] 1 test\n"),
    ("pass", ["t.exe"], 0, 1, "start 1: t.exe\n"),
    # CTest names the tests from a listing: one listing, that of the run that counts.
    ("abort,pass", ["t.exe", "--gtest_list_tests"], 0, 2, "start 2: t.exe --gtest_list_tests\n"),
]


def run(emulator, work, plan, arguments):
    starts = os.path.join(work, "starts")
    if os.path.exists(starts):
        os.remove(starts)
    env = dict(os.environ, WINEPREFIX=work, KELVANE_WINE64=os.path.join(work, "wine"),
               FAKE_WINE_PLAN=plan, FAKE_WINE_STARTS=starts, TMPDIR=work)
    done = subprocess.run(["/bin/bash", emulator] + arguments, env=env, capture_output=True,
                          text=True, timeout=60)
    with open(starts) as f:
        return done, int(f.read())


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--emulator", required=True)
    args = parser.parse_args()

    failures = []
    with tempfile.TemporaryDirectory() as work:
        fake = os.path.join(work, "wine")
        with open(fake, "w") as f:
            f.write(FAKE_WINE)
        os.chmod(fake, 0o755)
        for plan, arguments, status, starts, output in CASES:
            done, started = run(args.emulator, work, plan, arguments)
            name = f"{plan} {' '.join(arguments)}"
            if done.returncode != status:
                failures.append(f"{name}: exit {done.returncode}, expected {status}")
            if started != starts:
                failures.append(f"{name}: started {started} times, expected {starts}")
            if output is not None and done.stdout != output:
                failures.append(f"{name}: printed {done.stdout!r}, expected {output!r}")
            again = done.stderr.count("starting it again")
            if again != starts - 1:
                failures.append(f"{name}: said {again} restarts on stderr, expected "
                                f"{starts - 1}:\n{done.stderr}")
        leftovers = [n for n in os.listdir(work) if n.startswith("kelvane-wine-")]
        if leftovers:
            failures.append(f"temporary files left behind: {leftovers}")
    for failure in failures:
        print(failure)
    print(f"{len(CASES)} cases, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
