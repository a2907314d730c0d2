#pragma once

#include "SpeechPort.h"

#include <chrono>
#include <memory>

namespace kelvane {

// Speech through speech-dispatcher (libspeechd's C API; espeak-ng on a stock Debian), in
// English whatever the locale. Each Voice is one connection, opened by createVoice() and
// closed when the Voice goes; connecting takes milliseconds. Every libspeechd call runs
// on the voice's own thread, so a daemon that is missing, dies or hangs costs the caller
// at most the time-outs below.
class SpeechdSpeechPort final : public SpeechPort {
public:
    struct Options {
        // Whether libspeechd may start a daemon when none answers. An explicit
        // SPEECHD_ADDRESS names a managed daemon (tests, kiosks): never spawn one behind it.
        bool autospawn = false;
        std::chrono::milliseconds connectTimeout{3000};
        // A sentence may take this long, plus perCharacter for each byte of it, before
        // speak() gives up (a daemon or output module that hangs).
        std::chrono::milliseconds speakBase{4000};
        std::chrono::milliseconds perCharacter{150};
    };

    // Options for this process: autospawn only when SPEECHD_ADDRESS is unset.
    static Options defaultOptions();

    SpeechdSpeechPort();
    explicit SpeechdSpeechPort(Options options);

    // nullptr when no daemon answers within connectTimeout or it refuses English.
    std::unique_ptr<Voice> createVoice() override;

    // "Could not speak through speech-dispatcher: " and why the last voice failed, e.g.
    // "speech-dispatcher does not answer at unix_socket:/run/... (...)".
    std::string failureMessage() const override;

private:
    Options m_options;
    // Why the last voice could not be made or could not speak; its voices write it.
    std::string m_lastFailure;
};

} // namespace kelvane
