#pragma once

#include "KeepAwakePort.h"

#include <functional>
#include <string>
#include <vector>

namespace kelvane::testing {

// Records "keep awake: <reason>" and "allow sleep". A release is confirmed at once unless
// `confirmLater` is set; then confirmRelease() confirms the ones asked for so far.
class FakeKeepAwake final : public KeepAwakePort {
public:
    void keepAwake(const std::string& reason) override {
        calls.push_back("keep awake: " + reason);
        held = true;
    }
    void allowSleep(std::function<void()> released) override {
        calls.push_back("allow sleep");
        held = false;
        if (!released)
            return;
        if (confirmLater)
            m_unconfirmed.push_back(std::move(released));
        else
            released();
    }
    void confirmRelease() {
        auto released = std::move(m_unconfirmed);
        m_unconfirmed.clear();
        for (const auto& then : released)
            then();
    }

    std::vector<std::string> calls;
    bool held = false;
    bool confirmLater = false;

private:
    std::vector<std::function<void()>> m_unconfirmed;
};

} // namespace kelvane::testing
