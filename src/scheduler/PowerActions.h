#pragma once

namespace kelvane {

class MessageBoxPort;
class PowerPort;
struct PowerRequest;
enum class PowerAction;

// The power actions over the host's power services: what the host refuses, at once or later,
// is shown in the plain box.
class PowerActions final {
public:
    PowerActions(PowerPort& power, MessageBoxPort& messages);
    PowerActions(const PowerActions&) = delete;
    PowerActions& operator=(const PowerActions&) = delete;

    // Asks the host for `request`; returns once it has been handed on (a stand by may return
    // only when the machine wakes).
    void perform(const PowerRequest& request);
    // Whether a countdown to `action` may start: where the host says now that it cannot do
    // it, the user is told so in the plain box and the answer is false.
    bool mayCountDownTo(PowerAction action);

private:
    PowerPort& m_power;
    MessageBoxPort& m_messages;
};

} // namespace kelvane
