#include "AlertSettings.h"

namespace kelvane {

AlertSettings::AlertSettings()
    : m_secWarn(1, 59, 20) {
    m_secWarn.setChangeHandler([this] { changed(); });
}

void AlertSettings::setWarn(bool warn) {
    if (warn == m_warn)
        return;
    m_warn = warn;
    changed();
}

void AlertSettings::setKind(AlertKind kind) {
    if (kind == m_kind)
        return;
    m_kind = kind;
    changed();
}

void AlertSettings::setAudiofile(const std::string& name) {
    if (name == m_audiofile)
        return;
    m_audiofile = name;
    changed();
}

void AlertSettings::setLoop(bool loop) {
    if (loop == m_loop)
        return;
    m_loop = loop;
    changed();
}

void AlertSettings::changed() {
    if (m_observer)
        m_observer();
}

} // namespace kelvane
