#!/bin/bash
# How CTest runs the cross-built test executables: through Wine, in the prefix that
# scripts/test-windows made. Without one, Wine would make (and boot) ~/.wine, and its
# background processes would keep CTest waiting for their output.
#
# On a busy machine Wine now and then cuts a program short itself, and such a run is tried
# again, twice at most, and said on stderr:
# - Wine fails to start the program at all: it exits at once, having printed nothing;
# - the Unix loader under Wine aborts the process while it ends ("Inconsistency detected by
#   ld.so: dl-fini.c ..."), after the program's own work: the exit status is then the
#   loader's, not the program's, and says nothing of the tests.
# Any other run keeps its result. Output passes through as it comes, but a test listing
# (--gtest_list_tests), which CTest reads to name the tests, only from the run that counts.
if [ -z "${WINEPREFIX:-}" ]; then
    echo "wine-emulator: WINEPREFIX is not set; run the Windows tests through scripts/test-windows" >&2
    exit 1
fi
wine=${KELVANE_WINE64:-/usr/lib/wine/wine64}
listing=0
case " $* " in
*" --gtest_list_tests "*) listing=1 ;;
esac
out=$(mktemp "${TMPDIR:-/tmp}/kelvane-wine-out.XXXXXX")
err=$(mktemp "${TMPDIR:-/tmp}/kelvane-wine-err.XXXXXX")
trap 'rm -f "$out" "$err"' EXIT
for attempt in 1 2 3; do
    # Both ways of running start the two files afresh.
    if [ "$listing" -eq 1 ]; then
        "$wine" "$@" >"$out" 2>"$err"
        status=$?
    else
        "$wine" "$@" 2> >(tee "$err" >&2) | tee "$out"
        status=${PIPESTATUS[0]}
        wait # for the stderr copy
    fi
    why=
    if [ "$status" -ne 0 ]; then
        if [ ! -s "$out" ] && [ ! -s "$err" ]; then
            why="exited $status without a word"
        elif grep -q '^Inconsistency detected by ld\.so: ' "$out" "$err"; then
            why="was aborted by the loader as it ended (exit $status)"
        fi
    fi
    if [ -z "$why" ] || [ "$attempt" -eq 3 ]; then
        if [ "$listing" -eq 1 ]; then
            cat "$out"
            cat "$err" >&2
        fi
        exit "$status"
    fi
    echo "wine-emulator: $1 $why (attempt $attempt); starting it again" >&2
done
