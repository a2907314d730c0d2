#include "GeneralSettings.h"

namespace kelvane {

void GeneralSettings::setAutoStart(bool checked) {
    set(m_autoStart, checked);
}
void GeneralSettings::setSavePosition(bool checked) {
    set(m_savePosition, checked);
}
void GeneralSettings::setTrayWhenMinimized(bool checked) {
    set(m_trayWhenMinimized, checked);
}

void GeneralSettings::setMinimizeToTray(bool set) {
    if (m_minimizeHook)
        m_minimizeHook(set);
}

void GeneralSettings::set(bool& field, bool value) {
    if (field == value)
        return;
    field = value;
    if (m_observer)
        m_observer();
}

} // namespace kelvane
