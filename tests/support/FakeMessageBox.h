#pragma once

#include "MessageBoxPort.h"

#include <functional>
#include <string>
#include <vector>

namespace kelvane::testing {

// Records every box and answers it at once (OK). `whileShowing` runs inside the box, as
// the event loop would run timers behind a real one.
class FakeMessageBox final : public MessageBoxPort {
public:
    struct Shown {
        bool skinned;
        std::string text;
        MessageType type;
    };

    void plainMessage(const std::string& text, MessageType type) override {
        show(false, text, type);
    }
    void skinnedMessage(const std::string& text, MessageType type) override {
        show(true, text, type);
    }

    std::vector<Shown> shown;
    std::function<void()> whileShowing;

private:
    void show(bool skinned, const std::string& text, MessageType type) {
        shown.push_back({skinned, text, type});
        if (whileShowing)
            whileShowing();
    }
};

} // namespace kelvane::testing
