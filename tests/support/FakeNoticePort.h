#pragma once

#include "NoticePort.h"

#include <string>
#include <vector>

namespace kelvane::testing {

// Records the notices asked for; choose() answers as the user clicking an action would.
class FakeNoticePort final : public NoticePort {
public:
    struct Notice {
        std::string title;
        std::string body;
        std::vector<Action> actions;
    };

    void showUrgent(const std::string& title, const std::string& body,
                    const std::vector<Action>& actions) override {
        shown.push_back({title, body, actions});
        showing = true;
    }
    void close() override {
        if (showing)
            ++closes;
        showing = false;
    }
    void setActionHandler(ActionHandler handler) override { m_handler = std::move(handler); }

    void choose(const std::string& key) {
        if (m_handler)
            m_handler(key);
    }

    std::vector<Notice> shown;
    bool showing = false;
    int closes = 0;

private:
    ActionHandler m_handler;
};

} // namespace kelvane::testing
