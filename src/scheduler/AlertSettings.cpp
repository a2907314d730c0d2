#include "AlertSettings.h"

namespace kelvane {

AlertSettings::AlertSettings()
    : m_leadTime(1, 59, 20) {
    m_leadTime.setChangeHandler([this] { changed(); });
}

void AlertSettings::setWarningEnabled(bool enabled) {
    if (enabled == m_warningEnabled)
        return;
    m_warningEnabled = enabled;
    changed();
}

void AlertSettings::setKind(AlertKind kind) {
    if (kind == m_kind)
        return;
    m_kind = kind;
    changed();
}

void AlertSettings::setAudioFile(const std::string& name) {
    if (name == m_audioFile)
        return;
    m_audioFile = name;
    changed();
}

void AlertSettings::setLoopSound(bool loop) {
    if (loop == m_loopSound)
        return;
    m_loopSound = loop;
    changed();
}

void AlertSettings::changed() {
    if (m_observer)
        m_observer();
}

} // namespace kelvane
