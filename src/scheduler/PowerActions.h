#pragma once

namespace kelvane {

class MessageBoxPort;
class PowerPort;
struct PowerRequest;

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

private:
    PowerPort& m_power;
    MessageBoxPort& m_messages;
};

} // namespace kelvane
