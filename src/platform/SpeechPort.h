#pragma once

#include <memory>
#include <string>

namespace kelvane {

// One speech object ("SAPI.SpVoice"), created for one sentence and released after it.
class Voice {
public:
    virtual ~Voice() = default;

    // Speaks the sentence in English and returns when it has been spoken (Speak with
    // flags 0). false when speaking failed or did not end within a bounded time.
    // While it waits, the caller's timers and painting go on; user input waits.
    virtual bool speak(const std::string& sentence) = 0;
};

class SpeechPort {
public:
    virtual ~SpeechPort() = default;

    // A new speech object, or nullptr when the speech service is missing.
    virtual std::unique_ptr<Voice> createVoice() = 0;
};

} // namespace kelvane
