#include "AboutTexts.h"

#include <initializer_list>

namespace kelvane {

namespace {

const std::string kRule(48, '_');

// A null entry stands for a rule of underscores.
std::string lines(std::initializer_list<const char*> items) {
    std::string all;
    bool first = true;
    for (const char* item : items) {
        if (!first)
            all += '\n';
        first = false;
        all += item ? std::string(item) : kRule;
    }
    return all;
}

} // namespace

std::string aboutHistoryText() {
    return lines({
        "Kelvane PRO - The way it's ment to be shut down",
        nullptr,
        "Features",
        nullptr,
        "* Timed shut down, reboot or log off of your computer",
        "* Three kinds of alerts before the action: an alert window,",
        "  a sound, or a spoken warning",
        "* A system time synchroniser that asks a time server",
        "* User-defined fonts, colours and effects for the large labels",
        "* A tray icon whose menu reaches every command",
        "* A skinned look that you can change at any time",
        nullptr,
        "History",
        nullptr,
        "- 0.8",
        "    Skins: the K.L.V Skin Changer and the built-in skin",
        "    Spoken warnings",
        "    The window position can be saved",
        nullptr,
        "- 0.7 build 2",
        "    The tray hint follows the countdown again",
        "    Faster start-up",
        nullptr,
        "- 0.7",
        "    The system time synchroniser",
        "    \"General Information\" shows the uptime",
        nullptr,
        "- 0.6",
        "    Fonts Settings: colours, shadow and extrude effects",
        nullptr,
        "- 0.5",
        "    The tray icon and its menu",
        "    Send to tray when minimized",
        nullptr,
        "- 0.4",
        "    Sound alerts from WAV files, once or looped",
        nullptr,
        "- 0.3",
        "    The alert window with CANCEL TIMER and IGNORE WARNING",
        nullptr,
        "- 0.2",
        "    Settings are kept in settings.ini",
        "    Auto start when the system starts",
        nullptr,
        "- 0.1",
        "    First release: shut down, reboot or log off after a countdown",
        nullptr,
        "Questions and ideas: kelvane-pro@example.org",
        nullptr,
    });
}

std::string aboutThanksText() {
    return lines({
        nullptr,
        "....::::::::Thanks To::::::::....",
        nullptr,
        "- Ada Tickwell, for the first countdown ideas",
        "- Barnaby Sleepwell, for testing every release",
        "  on far too many old computers",
        "- Clara Chronos, for the list of time servers",
        "- Desmond Bellring, for the alert sounds",
        "- Edith Palette, for the skins and pictures",
        "- Felix Trayberg, for the tray menu",
        nullptr,
        nullptr,
        "Write to us: kelvane-pro@example.org",
        nullptr,
    });
}

std::vector<std::string> aboutFaderLines() {
    return {"Made In New Zealand", "", "Written by K.L.V.", ""};
}

} // namespace kelvane
