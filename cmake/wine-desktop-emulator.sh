#!/bin/sh
# How CTest runs the cross-built tests that open windows: through Wine on the X display of the
# headless desktop, in the second prefix that scripts/test-windows made for them (its
# explorer has that display). Without a display they skip (exit 77); listing the tests needs
# none.
case " $* " in
*" --gtest_list_tests "*)
    exec "$(dirname "$0")/wine-emulator.sh" "$@" ;;
esac
if [ -z "${KELVANE_WINE_DISPLAY:-}" ] || [ -z "${KELVANE_WINE_DESKTOP_PREFIX:-}" ]; then
    echo "wine-desktop-emulator: no X display for Wine (run through scripts/test-windows inside the headless desktop); skipped"
    exit 77
fi
export DISPLAY="$KELVANE_WINE_DISPLAY" WINEPREFIX="$KELVANE_WINE_DESKTOP_PREFIX"
# Through wine-emulator.sh, which starts again a Wine that ends at once without a word.
exec "$(dirname "$0")/wine-emulator.sh" "$@"
