#include "Win32IdlePort.h"

#include <utility>
#include <windows.h>

namespace kelvane {

namespace {

// How far the input's stamp may be ahead of the count read after it.
constexpr std::uint32_t kStaleTickMs = 1000;

IdleReading readIdleTime() {
    LASTINPUTINFO info{};
    info.cbSize = sizeof info;
    if (!GetLastInputInfo(&info))
        return {std::nullopt, "none"};
    // Read after the input's stamp, so that a later input cannot make the difference
    // negative.
    const DWORD now = GetTickCount();
    return {idleMsBetween(info.dwTime, now), "Windows (GetLastInputInfo)"};
}

} // namespace

std::int64_t idleMsBetween(std::uint32_t lastInputTick, std::uint32_t nowTick) {
    if (static_cast<std::uint32_t>(lastInputTick - nowTick) <= kStaleTickMs)
        return 0;
    return static_cast<std::uint32_t>(nowTick - lastInputTick);
}

void Win32IdlePort::askIdleTime(Answer answer) {
    if (!answer)
        return;
    m_answers.post([answer = std::move(answer), reading = readIdleTime()] { answer(reading); });
}

} // namespace kelvane
