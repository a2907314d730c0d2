#pragma once

#include "MessageBoxPort.h"

#include <functional>
#include <string>
#include <vector>

namespace kelvane::testing {

// Records every box and answers it at once (OK). `whileShowing` runs inside a box that is
// waited for, as the event loop would run timers behind a real one.
class FakeMessageBox final : public MessageBoxPort {
public:
    struct Shown {
        bool skinned;
        std::string text;
        MessageType type;
        bool waited = true; // false: posted, the caller went on at once
    };

    void plainMessage(const std::string& text, MessageType type) override {
        show(false, text, type);
    }
    void skinnedMessage(const std::string& text, MessageType type) override {
        show(true, text, type);
    }
    void postSkinnedMessage(const std::string& text, MessageType type) override {
        shown.push_back({true, text, type, false});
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
