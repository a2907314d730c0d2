#include "PowerActions.h"

#include "MessageBoxPort.h"
#include "PowerPort.h"

namespace kelvane {

namespace {

std::string refusalText(const std::string& request, const std::string& reason) {
    return "The system did not carry out " + request + ": " + reason;
}

} // namespace

PowerActions::PowerActions(PowerPort& power, MessageBoxPort& messages)
    : m_power(power)
    , m_messages(messages) {
    // The requests return before the system has answered; a refusal must not pass for a
    // performed action.
    m_power.setFailureHandler([this](const std::string& request, const std::string& reason) {
        m_messages.plainMessage(refusalText(request, reason), MessageType::Error);
    });
}

bool PowerActions::mayCountDownTo(PowerAction action) {
    const auto refusal = m_power.refusalOf(action);
    if (refusal)
        m_messages.plainMessage(refusal->message, refusal->type);
    return !refusal;
}

void PowerActions::perform(const PowerRequest& request) {
    if (const auto refusal = m_power.request(request))
        m_messages.plainMessage(refusal->message, refusal->type);
}

} // namespace kelvane
