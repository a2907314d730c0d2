#pragma once

#include "IdlePort.h"
#include "Win32UiQueue.h"

#include <cstdint>

namespace kelvane {

// IdlePort over GetLastInputInfo: the session's last keyboard or pointer input against
// GetTickCount, read inside the call (it is one cheap call) and answered through a
// Win32UiQueue. Under Wine the session is Wine's: only input into Wine's windows, and
// SendInput, count. Construct it on the user-interface thread; constructing it throws
// std::runtime_error as Win32UiQueue's does.
class Win32IdlePort final : public IdlePort {
public:
    void askIdleTime(Answer answer) override;

private:
    Win32UiQueue m_answers;
};

// The milliseconds from the tick count of the last input to `nowTick`, both GetTickCount's
// 32 bits (which start over every 49.7 days): the difference across a wrap; 0 for an input
// stamped up to a second after `nowTick` (a count read a tick stale), never 49.7 days.
std::int64_t idleMsBetween(std::uint32_t lastInputTick, std::uint32_t nowTick);

} // namespace kelvane
