#include "Win32PowerApi.h"

#include <type_traits>
#include <windows.h>

namespace kelvane {

namespace {

template <typename Declared, typename Real> constexpr bool sameType(Real) {
    return std::is_same_v<Declared, Real>;
}

using Api = Win32PowerApi;
static_assert(sameType<decltype(Api::getVersionExA)>(&::GetVersionExA));
static_assert(sameType<decltype(Api::getCurrentProcess)>(&::GetCurrentProcess));
static_assert(sameType<decltype(Api::openProcessToken)>(&::OpenProcessToken));
static_assert(sameType<decltype(Api::lookupPrivilegeValueA)>(&::LookupPrivilegeValueA));
static_assert(sameType<decltype(Api::adjustTokenPrivileges)>(&::AdjustTokenPrivileges));
static_assert(sameType<decltype(Api::closeHandle)>(&::CloseHandle));
static_assert(sameType<decltype(Api::exitWindowsEx)>(&::ExitWindowsEx));
static_assert(sameType<decltype(Api::getModuleHandleA)>(&::GetModuleHandleA));
static_assert(sameType<decltype(Api::loadLibraryA)>(&::LoadLibraryA));
static_assert(sameType<decltype(Api::getProcAddress)>(&::GetProcAddress));
static_assert(sameType<decltype(Api::lockWorkStation)>(&::LockWorkStation));

} // namespace

Win32PowerApi Win32PowerApi::system() {
    return {&::GetVersionExA,         &::GetCurrentProcess,     &::OpenProcessToken,
            &::LookupPrivilegeValueA, &::AdjustTokenPrivileges, &::CloseHandle,
            &::ExitWindowsEx,         &::GetModuleHandleA,      &::LoadLibraryA,
            &::GetProcAddress,        &::LockWorkStation};
}

} // namespace kelvane
