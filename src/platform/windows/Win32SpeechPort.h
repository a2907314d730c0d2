#pragma once

#include "SpeechPort.h"

#include <string>

namespace kelvane {

// SpeechPort over the automation object "SAPI.SpVoice", created by its programmatic
// identifier (CLSIDFromProgID, CoCreateInstance for IDispatch) and called late-bound.
//
// COM must already be initialised on the calling thread (CoInitializeEx, apartment
// threaded, once at start-up by main); on a thread without it createVoice() gives nullptr.
class Win32SpeechPort final : public SpeechPort {
public:
    // `progId` names the automation object; only tests pass another one.
    explicit Win32SpeechPort(std::string progId = "SAPI.SpVoice");

    // A new instance of the object, or nullptr when it is not registered or cannot be
    // created.
    std::unique_ptr<Voice> createVoice() override;
    // "This action is available only on Windows 2K/XP", whatever failed.
    std::string failureMessage() const override;

private:
    std::string m_progId;
};

} // namespace kelvane
