#pragma once

#include <memory>
#include <string>

namespace kelvane {

// One speech object ("SAPI.SpVoice"), created for one sentence and released after it.
class Voice {
public:
    virtual ~Voice() = default;

    // Speaks the sentence in English and returns when it has been spoken (Speak with
    // flags 0). false when speaking failed. Where the adapter waits itself (Linux), the
    // wait is bounded and the caller's timers and painting go on while user input waits;
    // where the system's call blocks (SAPI on Windows), the thread waits in it.
    virtual bool speak(const std::string& sentence) = 0;
};

class SpeechPort {
public:
    virtual ~SpeechPort() = default;

    // A new speech object, or nullptr when the speech service is missing.
    virtual std::unique_ptr<Voice> createVoice() = 0;

    // The message the user reads when the last sentence could not be spoken (createVoice()
    // gave nullptr, or Voice::speak() failed or threw): what failed and why, as far as the
    // host can tell.
    virtual std::string failureMessage() const = 0;
};

} // namespace kelvane
