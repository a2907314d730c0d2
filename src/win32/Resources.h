#pragma once

// The resources of kelvane.exe (kelvane.rc); the pictures come from resources/windows.
#define KELVANE_ICON 1
#define KELVANE_TRAY_ICON 2
#define KELVANE_PICTURES 101
#define KELVANE_SPLASH 102
#define KELVANE_EMBLEM 103
#define KELVANE_ALARM 104
#define KELVANE_PALETTE 105
