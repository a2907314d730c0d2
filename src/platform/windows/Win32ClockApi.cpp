#include "Win32ClockApi.h"

#include <type_traits>
#include <windows.h>

namespace kelvane {

static_assert(std::is_same_v<decltype(Win32ClockApi::getSystemTime), decltype(&::GetSystemTime)>);
static_assert(std::is_same_v<decltype(Win32ClockApi::getLocalTime), decltype(&::GetLocalTime)>);
static_assert(std::is_same_v<decltype(Win32ClockApi::systemTimeToLocal),
                             decltype(&::SystemTimeToTzSpecificLocalTime)>);
static_assert(std::is_same_v<decltype(Win32ClockApi::setSystemTime), decltype(&::SetSystemTime)>);

Win32ClockApi Win32ClockApi::system() {
    return {&::GetSystemTime, &::GetLocalTime, &::SystemTimeToTzSpecificLocalTime,
            &::SetSystemTime};
}

} // namespace kelvane
