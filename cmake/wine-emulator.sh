#!/bin/sh
# How CTest runs the cross-built test executables: through Wine, in the prefix that
# scripts/test-windows made. Without one, Wine would make (and boot) ~/.wine, and its
# background processes would keep CTest waiting for their output.
if [ -z "${WINEPREFIX:-}" ]; then
    echo "wine-emulator: WINEPREFIX is not set; run the Windows tests through scripts/test-windows" >&2
    exit 1
fi
exec "${KELVANE_WINE64:-/usr/lib/wine/wine64}" "$@"
