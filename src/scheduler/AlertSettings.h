#pragma once

#include "AlertKinds.h"
#include "SpinEditModel.h"

#include <functional>
#include <string>

namespace kelvane {

// The choices of the "Alerts" page: the in-memory copy of the alert settings.
class AlertSettings final {
public:
    AlertSettings();
    AlertSettings(const AlertSettings&) = delete;
    AlertSettings& operator=(const AlertSettings&) = delete;

    // The check box in the caption of "Warn me before ShutDown".
    bool warningEnabled() const { return m_warningEnabled; }
    void setWarningEnabled(bool enabled);

    AlertKind kind() const { return m_kind; }
    void setKind(AlertKind kind);

    // The lead time in seconds, 1 to 59, typing allowed.
    SpinEditModel& leadTime() { return m_leadTime; }
    const SpinEditModel& leadTime() const { return m_leadTime; }

    // The WAV file's full name.
    const std::string& audioFile() const { return m_audioFile; }
    void setAudioFile(const std::string& name);

    // "Loop sound (repeat until stoped)".
    bool loopSound() const { return m_loopSound; }
    void setLoopSound(bool loop);

    // Told after any of the choices changed, from the user or from code.
    void setObserver(std::function<void()> observer) { m_observer = std::move(observer); }

private:
    void changed();

    bool m_warningEnabled = true;
    AlertKind m_kind = AlertKind::Visual;
    SpinEditModel m_leadTime;
    std::string m_audioFile;
    bool m_loopSound = false;
    std::function<void()> m_observer;
};

} // namespace kelvane
