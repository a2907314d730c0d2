#pragma once

#include "SettingsFixture.h"

#include <string>

namespace kelvane::testing {

// Sets every saved control of `window` to values that belong to generation `g` only, so
// that each save changes the file and every state of the file names its generation.
inline void applyGeneration(SettingsParts& window, long g) {
    const AlertKind kinds[] = {AlertKind::Visual, AlertKind::Audio, AlertKind::VisualAndAudio,
                               AlertKind::Voice};
    window.alerts.setKind(kinds[g % 4]);
    window.alerts.setAudioFile("/sounds/" + std::to_string(g) + ".wav");
    window.alerts.leadTime().setValue(static_cast<int>(1 + g % 59));
    window.general.setAutoStart(g % 2 == 0);
    window.general.setSavePosition(true);
    window.general.setTrayWhenMinimized(g % 3 == 0);
    window.window.rect =
        WindowRect{static_cast<int>(g % 1000), static_cast<int>(g % 700),
                   static_cast<int>(200 + g % 300), static_cast<int>(100 + g % 200)};
    window.scheduler.hoursEdit().setValue(static_cast<int>(g % 900));
    window.scheduler.minutesEdit().setValue(static_cast<int>(1 + g % 59));
}

} // namespace kelvane::testing
