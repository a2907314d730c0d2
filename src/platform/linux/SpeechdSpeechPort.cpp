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
    auto voice = std::make_unique<SpeechdVoice>(session, m_options);
    const auto deadline = SpeechdSession::Clock::now() + m_options.connectTimeout;
    if (!SpeechdVoice::waitFor(*session, SpeechdSession::Phase::Ready, deadline) ||
        session->phase() != SpeechdSession::Phase::Ready)
        return nullptr; // the voice's release closes whatever was opened
    return voice;
}

} // namespace kelvane
