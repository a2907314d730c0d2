#pragma once

namespace kelvane {

// Whether the machine looks connected to a network (the detector's `isOnline`).
class OnlineState {
public:
    virtual ~OnlineState() = default;
    virtual bool isOnline() const = 0;
};

} // namespace kelvane
