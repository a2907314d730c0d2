#pragma once

#include "SpinEditModel.h"

#include <functional>
#include <string>

namespace kelvane {

// The four warning kinds; one radio group, so exactly one is checked.
enum class AlertKind { Visual, Audio, VisualAndAudio, Voice };

// The choices of the "Alerts" page: the in-memory copy of the alert settings.
class AlertSettings final {
public:
    AlertSettings();
    AlertSettings(const AlertSettings&) = delete;
    AlertSettings& operator=(const AlertSettings&) = delete;

    // `warn`: the check box in the caption of "Warn me before ShutDown".
    bool warn() const { return m_warn; }
    void setWarn(bool warn);

    AlertKind kind() const { return m_kind; }
    void setKind(AlertKind kind);

    // `sec_warn`: the lead time L, 1 to 59, typing allowed.
    SpinEditModel& sec_warn() { return m_secWarn; }
    const SpinEditModel& sec_warn() const { return m_secWarn; }

    // `audiofile`: the WAV file's full name.
    const std::string& audiofile() const { return m_audiofile; }
    void setAudiofile(const std::string& name);

    // `loop`: "Loop sound (repeat until stoped)".
    bool loop() const { return m_loop; }
    void setLoop(bool loop);

    // Told after any of the choices changed, from the user or from code.
    void setObserver(std::function<void()> observer) { m_observer = std::move(observer); }

private:
    void changed();

    bool m_warn = true;
    AlertKind m_kind = AlertKind::Visual;
    SpinEditModel m_secWarn;
    std::string m_audiofile;
    bool m_loop = false;
    std::function<void()> m_observer;
};

} // namespace kelvane
