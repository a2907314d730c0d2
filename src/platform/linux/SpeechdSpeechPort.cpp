#include "SpeechdSpeechPort.h"

#include "SpeechdSession.h"
#include "SpeechdVoice.h"

#include <QtGlobal>

namespace kelvane {

SpeechdSpeechPort::Options SpeechdSpeechPort::defaultOptions() {
    Options options;
    options.autospawn = !qEnvironmentVariableIsSet("SPEECHD_ADDRESS");
    return options;
}

SpeechdSpeechPort::SpeechdSpeechPort()
    : SpeechdSpeechPort(defaultOptions()) {}

SpeechdSpeechPort::SpeechdSpeechPort(Options options)
    : m_options(options) {}

std::unique_ptr<Voice> SpeechdSpeechPort::createVoice() {
    auto session = SpeechdSession::open(m_options.autospawn);
    auto voice = std::make_unique<SpeechdVoice>(session, m_options, m_lastFailure);
    const auto deadline = SpeechdSession::Clock::now() + m_options.connectTimeout;
    if (!SpeechdVoice::waitFor(*session, SpeechdSession::Phase::Ready, deadline)) {
        m_lastFailure = "speech-dispatcher did not answer within " +
                        std::to_string(m_options.connectTimeout.count()) + " ms";
        return nullptr; // the voice's release closes whatever was opened
    }
    if (session->phase() != SpeechdSession::Phase::Ready) {
        m_lastFailure = session->failure();
        return nullptr;
    }
    return voice;
}

std::string SpeechdSpeechPort::failureMessage() const {
    return "Could not speak through speech-dispatcher: " +
           (m_lastFailure.empty() ? std::string("it failed without saying why") : m_lastFailure);
}

} // namespace kelvane
