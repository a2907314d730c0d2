#!/bin/bash
# How CTest runs the cross-built test executables: through Wine, in the prefix that
# scripts/test-windows made. Without one, Wine would make (and boot) ~/.wine, and its
# background processes would keep CTest waiting for their output.
#
# On a busy machine Wine now and then fails to start a program at all: it exits at once,
# having printed nothing. Such a start is tried again, twice at most, and said on stderr; a
# program that printed anything keeps its result. Output passes through as it comes.
if [ -z "${WINEPREFIX:-}" ]; then
    echo "wine-emulator: WINEPREFIX is not set; run the Windows tests through scripts/test-windows" >&2
    exit 1
fi
wine=${KELVANE_WINE64:-/usr/lib/wine/wine64}
out=$(mktemp "${TMPDIR:-/tmp}/kelvane-wine-out.XXXXXX")
trap 'rm -f "$out"' EXIT
for attempt in 1 2 3; do
    : >"$out"
    "$wine" "$@" 2> >(tee -a "$out" >&2) | tee -a "$out"
    status=${PIPESTATUS[0]}
    wait # for the stderr copy
    if [ "$status" -eq 0 ] || [ -s "$out" ] || [ "$attempt" -eq 3 ]; then
        exit "$status"
    fi
    echo "wine-emulator: $1 exited $status without a word (attempt $attempt); starting it again" >&2
done
