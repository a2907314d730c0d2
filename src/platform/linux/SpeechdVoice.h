#pragma once

#include "SpeechPort.h"
#include "SpeechdSession.h"
#include "SpeechdSpeechPort.h"

#include <memory>
#include <string>

namespace kelvane {

// One speech-dispatcher connection, for one sentence. speak() waits in a local event loop
// that leaves out user input: timers fire and windows paint meanwhile, clicks and keys wait
// until the sentence has been spoken.
class SpeechdVoice final : public Voice {
public:
    // A failed sentence writes why into `failure` (the port's, which outlives its voices).
    SpeechdVoice(std::shared_ptr<SpeechdSession> session, const SpeechdSpeechPort::Options& options,
                 std::string& failure);
    ~SpeechdVoice() override;
    SpeechdVoice(const SpeechdVoice&) = delete;
    SpeechdVoice& operator=(const SpeechdVoice&) = delete;

    bool speak(const std::string& sentence) override;

    // Waits until `session` reaches `phase` or `deadline` passes: in a local event loop that
    // leaves out user input when there is an application, else blocking.
    static bool waitFor(SpeechdSession& session, SpeechdSession::Phase phase,
                        SpeechdSession::Clock::time_point deadline);

private:
    std::shared_ptr<SpeechdSession> m_session;
    SpeechdSpeechPort::Options m_options;
    std::string& m_failure;
};

} // namespace kelvane
