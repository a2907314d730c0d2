#pragma once

#include <string>

namespace kelvane {

// The kind of a modal message; it picks the caption and the system icon.
enum class MessageType { Warning, Error, Information, Confirm };

// "Warning", "Error", "Information" or "Confirm".
const char* messageCaption(MessageType type);

// Modal message boxes with one OK button. Both return when the user has closed the box;
// the event loop keeps running meanwhile, so timers fire behind a box.
class MessageBoxPort {
public:
    virtual ~MessageBoxPort() = default;

    // The toolkit's plain, unskinned box (used by the power actions).
    virtual void plainMessage(const std::string& text, MessageType type) = 0;

    // The main window's skinned box, captioned after the type.
    virtual void skinnedMessage(const std::string& text, MessageType type) = 0;

    // The same box, shown without waiting for it: returns at once, and the box stays modal
    // until the user closes it. For a message that must not hold up what follows it.
    virtual void postSkinnedMessage(const std::string& text, MessageType type) = 0;
};

} // namespace kelvane
