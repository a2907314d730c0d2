#include "Win32ClockApi.h"

#include <type_traits>
#include <windows.h>

namespace kelvane {

static_assert(std::is_same_v<decltype(Win32ClockApi::getSystemTime), decltype(&::GetSystemTime)>);
static_assert(std::is_same_v<decltype(Win32ClockApi::getLocalTime), decltype(&::GetLocalTime)>);
static_assert(std::is_same_v<decltype(Win32ClockApi::setLocalTime), decltype(&::SetLocalTime)>);

Win32ClockApi Win32ClockApi::system() {
    return {&::GetSystemTime, &::GetLocalTime, &::SetLocalTime};
}

} // namespace kelvane
