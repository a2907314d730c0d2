#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kelvane {

// An urgent notice of the desktop's own (a notification bubble or banner), beside the
// program's windows, for a desktop that may keep a window out of sight. One notice at a time:
// showing again replaces it. Every call returns at once; where the desktop shows no notices,
// nothing happens and nothing fails.
class NoticePort {
public:
    struct Action {
        std::string key;   // what the handler is told
        std::string label; // what the user sees
    };
    // Called on the user-interface thread with the key of the action the user chose.
    using ActionHandler = std::function<void(const std::string& key)>;

    virtual ~NoticePort() = default;
    // Shows the notice as urgent (it stays until it is closed or answered).
    virtual void showUrgent(const std::string& title, const std::string& body,
                            const std::vector<Action>& actions) = 0;
    // Takes the notice away; nothing where none shows.
    virtual void close() = 0;
    virtual void setActionHandler(ActionHandler handler) = 0;
};

// Where the program's own windows are seen anyway (Windows: the alert stays on top).
class NoNotices final : public NoticePort {
public:
    void showUrgent(const std::string&, const std::string&, const std::vector<Action>&) override {}
    void close() override {}
    void setActionHandler(ActionHandler) override {}
};

} // namespace kelvane
