#include "GeneralSettings.h"

namespace kelvane {

void GeneralSettings::setAutostart(bool checked) {
    set(m_autostart, checked);
}
void GeneralSettings::setSavepos(bool checked) {
    set(m_savepos, checked);
}
void GeneralSettings::setTraywhenminimized(bool checked) {
    set(m_traywhenminimized, checked);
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
