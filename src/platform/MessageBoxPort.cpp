#include "MessageBoxPort.h"

namespace kelvane {

const char* messageCaption(MessageType type) {
    switch (type) {
    case MessageType::Warning:
        return "Warning";
    case MessageType::Error:
        return "Error";
    case MessageType::Information:
        return "Information";
    case MessageType::Confirm:
        return "Confirm";
    }
    return "";
}

} // namespace kelvane
