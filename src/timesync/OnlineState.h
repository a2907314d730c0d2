#pragma once

namespace kelvane {

// Whether the machine looks connected to a network (the detector's `Online`).
class OnlineState {
public:
    virtual ~OnlineState() = default;
    virtual bool Online() const = 0;
};

} // namespace kelvane
