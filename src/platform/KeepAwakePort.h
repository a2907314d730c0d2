#pragma once

#include <functional>
#include <string>

namespace kelvane {

// Keeps the machine from suspending for idleness while the program needs it awake (while a
// countdown runs, so that its action comes). It never stands in the way of a suspend the user
// asks for, nor of the program's own stand-by once released.
class KeepAwakePort {
public:
    virtual ~KeepAwakePort() = default;

    // Takes the lock unless it is held; the desktop may show `reason`. Returns at once;
    // where no service keeps the machine awake, nothing happens and nothing is reported.
    virtual void keepAwake(const std::string& reason) = 0;

    // Lets go of the lock; harmless when none is held. `released` (may be empty) runs once the
    // lock is gone: inside this call where letting go takes no answer, else on the event loop
    // once the service has answered, and at the latest after a bounded wait.
    virtual void allowSleep(std::function<void()> released = {}) = 0;
};

} // namespace kelvane
