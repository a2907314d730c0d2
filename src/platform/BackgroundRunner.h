#pragma once

#include <functional>

namespace kelvane {

// Runs blocking work away from the user-interface thread and its result back on it.
class BackgroundRunner {
public:
    virtual ~BackgroundRunner() = default;
    // Runs `work` on another thread, then `done` on the user-interface thread (never inside
    // this call unless the runner is synchronous). Neither runs after the runner is gone.
    virtual void run(std::function<void()> work, std::function<void()> done) = 0;
};

} // namespace kelvane
