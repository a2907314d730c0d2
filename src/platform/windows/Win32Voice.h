#pragma once

#include "SpeechPort.h"

struct IDispatch;

namespace kelvane {

// One instance of the speech automation object, released when this is destroyed.
// speak() calls its method "Speak" by name (GetIDsOfNames, then Invoke) with the sentence
// as a BSTR passed by reference and the flags 0 (VT_I4): SAPI returns when the sentence has
// been spoken and this thread waits in the call, timers included. false when the method
// cannot be found or the call fails.
class Win32Voice final : public Voice {
public:
    // Takes over the reference to `voice`.
    explicit Win32Voice(IDispatch* voice);
    ~Win32Voice() override;
    Win32Voice(const Win32Voice&) = delete;
    Win32Voice& operator=(const Win32Voice&) = delete;

    bool speak(const std::string& sentence) override;

private:
    IDispatch* m_voice;
};

} // namespace kelvane
