#include "Win32PowerPort.h"

#include "FakeMessageBox.h"
#include "PowerActions.h"
#include "Win32ErrorText.h"

#include <gmock/gmock.h>
#include <windows.h>

namespace kelvane::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The fakes are plain Win32-shaped functions, so they record into this one place. Unless a
// case says otherwise they pass the call on to the real function: only ExitWindowsEx and
// SetSuspendState are never called for real.
struct Recorded {
    DWORD versionInfoSize = 0;
    DWORD platformId = 0;
    int versionQueries = 0;
    bool fakeVersion = false;

    BOOL openResult = -1;      // -1: call the real OpenProcessToken
    BOOL lookupResult = -1;    // -1: the real LookupPrivilegeValueA
    BOOL adjustResult = -1;    // -1: the real AdjustTokenPrivileges
    DWORD adjustLastError = 0; // the error a faked AdjustTokenPrivileges leaves
    DWORD openAccess = 0;
    HANDLE openedToken = nullptr;
    std::vector<HANDLE> closedHandles;
    std::string privilegeName;
    bool systemNameWasNull = false;
    TOKEN_PRIVILEGES adjusted{};
    BOOL disableAll = -1;
    DWORD bufferLength = 0;
    bool previousStateGiven = false;
    bool returnLengthGiven = false;

    struct Exit {
        UINT flags;
        DWORD reason;
    };
    std::vector<Exit> exits;
    BOOL exitResult = TRUE;
    DWORD exitError = 0;
    int locks = 0;
    BOOL lockResult = TRUE;

    bool moduleLoaded = true; // what the fake GetModuleHandleA answers
    std::vector<std::string> moduleQueries;
    std::vector<std::string> libraryLoads;
    std::vector<std::string> procLookups;
    bool suspendAvailable = true; // what the fake GetProcAddress finds

    struct Suspend {
        BOOLEAN hibernate, force, wakeupEventsDisabled;
    };
    std::vector<Suspend> suspends;
    BOOLEAN suspendResult = TRUE;
};
Recorded recorded;

BOOL WINAPI fakeGetVersionExA(OSVERSIONINFOA* info) {
    ++recorded.versionQueries;
    recorded.versionInfoSize = info->dwOSVersionInfoSize;
    info->dwPlatformId = recorded.platformId;
    return TRUE;
}

BOOL WINAPI recordingOpenProcessToken(HANDLE process, DWORD access, HANDLE* token) {
    recorded.openAccess = access;
    if (recorded.openResult != -1) {
        *token = nullptr;
        return recorded.openResult;
    }
    const BOOL result = OpenProcessToken(process, access, token);
    recorded.openedToken = *token;
    return result;
}

BOOL WINAPI recordingLookupPrivilegeValueA(const char* systemName, const char* name, LUID* luid) {
    recorded.systemNameWasNull = systemName == nullptr;
    recorded.privilegeName = name;
    if (recorded.lookupResult != -1)
        return recorded.lookupResult;
    return LookupPrivilegeValueA(systemName, name, luid);
}

BOOL WINAPI recordingAdjustTokenPrivileges(HANDLE token, BOOL disableAll, TOKEN_PRIVILEGES* state,
                                           DWORD length, TOKEN_PRIVILEGES* previous,
                                           DWORD* returnLength) {
    recorded.disableAll = disableAll;
    recorded.adjusted = *state;
    recorded.bufferLength = length;
    recorded.previousStateGiven = previous != nullptr;
    recorded.returnLengthGiven = returnLength != nullptr;
    if (recorded.adjustResult != -1) {
        SetLastError(recorded.adjustLastError);
        return recorded.adjustResult;
    }
    return AdjustTokenPrivileges(token, disableAll, state, length, previous, returnLength);
}

BOOL WINAPI recordingCloseHandle(HANDLE handle) {
    recorded.closedHandles.push_back(handle);
    return CloseHandle(handle);
}

BOOL WINAPI fakeExitWindowsEx(UINT flags, DWORD reason) {
    recorded.exits.push_back({flags, reason});
    SetLastError(recorded.exitError);
    return recorded.exitResult;
}

BOOL WINAPI fakeLockWorkStation() {
    ++recorded.locks;
    SetLastError(recorded.lockResult ? 0 : ERROR_ACCESS_DENIED);
    return recorded.lockResult;
}

HMODULE WINAPI fakeGetModuleHandleA(const char* name) {
    recorded.moduleQueries.push_back(name);
    return recorded.moduleLoaded ? GetModuleHandleA(nullptr) : nullptr;
}

HMODULE WINAPI fakeLoadLibraryA(const char* name) {
    recorded.libraryLoads.push_back(name);
    return GetModuleHandleA(nullptr);
}

BOOLEAN WINAPI fakeSetSuspendState(BOOLEAN hibernate, BOOLEAN force, BOOLEAN wakeupDisabled) {
    recorded.suspends.push_back({hibernate, force, wakeupDisabled});
    return recorded.suspendResult;
}

FARPROC WINAPI fakeGetProcAddress(HMODULE, const char* name) {
    recorded.procLookups.push_back(name);
    if (std::string(name) != "SetSuspendState" || !recorded.suspendAvailable)
        return nullptr;
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&fakeSetSuspendState));
}

// The real table with the calls that act on the machine replaced, and every other fake
// a recording pass-through.
Win32PowerApi testApi() {
    Win32PowerApi api = Win32PowerApi::system();
    api.openProcessToken = &recordingOpenProcessToken;
    api.lookupPrivilegeValueA = &recordingLookupPrivilegeValueA;
    api.adjustTokenPrivileges = &recordingAdjustTokenPrivileges;
    api.closeHandle = &recordingCloseHandle;
    api.exitWindowsEx = &fakeExitWindowsEx;
    api.getProcAddress = &fakeGetProcAddress;
    api.lockWorkStation = &fakeLockWorkStation;
    return api;
}

class Win32Power : public ::testing::Test {
protected:
    void SetUp() override {
        recorded = Recorded{};
        cachedSuspendEntry = nullptr;
    }
    void TearDown() override { cachedSuspendEntry = nullptr; }

    Win32PowerApi api = testApi();
};

TEST_F(Win32Power, WineReportsTheNtFamily) {
    Win32PowerPort port(api);
    EXPECT_EQ(port.platformId(), 2u);
}

TEST_F(Win32Power, AsksForTheVersionWithTheAnsiRecordOf148Bytes) {
    api.getVersionExA = &fakeGetVersionExA;
    recorded.platformId = 0x00010001;
    Win32PowerPort port(api);
    EXPECT_EQ(port.platformId(), 0x00010001u) << "the low half is taken by os_platform";
    EXPECT_EQ(recorded.versionInfoSize, 148u);
}

TEST_F(Win32Power, EnablesTheShutdownPrivilegeOfTheRealTokenAndClosesIt) {
    Win32PowerPort port(api);
    EXPECT_TRUE(port.enableShutdownPrivilege());

    EXPECT_EQ(recorded.openAccess, 0x28u);
    EXPECT_TRUE(recorded.systemNameWasNull);
    EXPECT_EQ(recorded.privilegeName, "SeShutdownPrivilege");
    EXPECT_EQ(recorded.disableAll, FALSE);
    EXPECT_EQ(recorded.adjusted.PrivilegeCount, 1u);
    EXPECT_EQ(recorded.adjusted.Privileges[0].Attributes, 2u);
    EXPECT_EQ(recorded.bufferLength, 16u);
    EXPECT_TRUE(recorded.previousStateGiven);
    EXPECT_TRUE(recorded.returnLengthGiven);
    ASSERT_NE(recorded.openedToken, nullptr);
    EXPECT_THAT(recorded.closedHandles, ElementsAre(recorded.openedToken));
}

struct PrivilegeCase {
    const char* name;
    BOOL openResult, lookupResult, adjustResult;
    DWORD adjustLastError;
    bool enabled;
    bool tokenClosed;
};

class Win32PowerPrivilege : public Win32Power,
                            public ::testing::WithParamInterface<PrivilegeCase> {};

TEST_P(Win32PowerPrivilege, IsEnabledOnlyWhenEveryStepSucceeded) {
    const PrivilegeCase& c = GetParam();
    recorded.openResult = c.openResult;
    recorded.lookupResult = c.lookupResult;
    recorded.adjustResult = c.adjustResult;
    recorded.adjustLastError = c.adjustLastError;
    Win32PowerPort port(api);
    EXPECT_EQ(port.enableShutdownPrivilege(), c.enabled);
    EXPECT_EQ(recorded.closedHandles.size(), c.tokenClosed ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, Win32PowerPrivilege,
    ::testing::Values(PrivilegeCase{"TokenCannotBeOpened", FALSE, -1, -1, 0, false, false},
                      PrivilegeCase{"PrivilegeUnknown", -1, FALSE, -1, 0, false, true},
                      PrivilegeCase{"AdjustFails", -1, -1, FALSE, ERROR_ACCESS_DENIED, false, true},
                      // The call succeeds, but the token does not hold the privilege.
                      PrivilegeCase{"NotAssigned", -1, -1, TRUE, ERROR_NOT_ALL_ASSIGNED, false,
                                    true},
                      PrivilegeCase{"Assigned", -1, -1, TRUE, ERROR_SUCCESS, true, true}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(Win32Power, ExitPassesFlagsAndReasonAndReportsARefusal) {
    Win32PowerPort port(api);
    std::vector<std::string> failures;
    port.setFailureHandler([&](const std::string& request, const std::string& reason) {
        failures.push_back(request + ": " + reason);
    });
    port.exitWindows(9);
    EXPECT_THAT(failures, IsEmpty());

    recorded.exitResult = FALSE;
    recorded.exitError = ERROR_ACCESS_DENIED;
    port.exitWindows(2);
    ASSERT_EQ(recorded.exits.size(), 2u);
    EXPECT_EQ(recorded.exits[0].flags, 9u);
    EXPECT_EQ(recorded.exits[1].flags, 2u);
    EXPECT_EQ(recorded.exits[1].reason, 4u);
    EXPECT_THAT(failures, ElementsAre("Reboot: " + win32ErrorText(ERROR_ACCESS_DENIED)));
}

TEST_F(Win32Power, FindsTheRealSuspendEntryWithoutCallingIt) {
    api.getProcAddress = Win32PowerApi::system().getProcAddress;
    Win32PowerPort port(api);
    EXPECT_NE(port.lookupSuspendEntry("POWRPROF.dll", "SetSuspendState"), nullptr);
    EXPECT_EQ(port.lookupSuspendEntry("POWRPROF.dll", "NoSuchEntry"), nullptr);
    EXPECT_EQ(port.lookupSuspendEntry("kelvane-no-such-library.dll", "SetSuspendState"), nullptr);
}

TEST_F(Win32Power, LoadsTheLibraryOnlyWhenItIsNotLoadedYet) {
    api.getModuleHandleA = &fakeGetModuleHandleA;
    api.loadLibraryA = &fakeLoadLibraryA;
    Win32PowerPort port(api);

    EXPECT_NE(port.lookupSuspendEntry("POWRPROF.dll", "SetSuspendState"), nullptr);
    EXPECT_THAT(recorded.libraryLoads, IsEmpty());

    recorded.moduleLoaded = false;
    EXPECT_NE(port.lookupSuspendEntry("POWRPROF.dll", "SetSuspendState"), nullptr);
    EXPECT_THAT(recorded.moduleQueries, ElementsAre("POWRPROF.dll", "POWRPROF.dll"));
    EXPECT_THAT(recorded.libraryLoads, ElementsAre("POWRPROF.dll"));
    EXPECT_THAT(recorded.procLookups, ElementsAre("SetSuspendState", "SetSuspendState"));
}

TEST_F(Win32Power, SuspendEntryPassesEachBooleanAsOneOrZero) {
    Win32PowerPort port(api);
    Win32SuspendEntry* entry = port.lookupSuspendEntry("POWRPROF.dll", "SetSuspendState");
    ASSERT_NE(entry, nullptr);

    EXPECT_EQ(entry->call(-1, 0, -1), 1);
    recorded.suspendResult = FALSE;
    EXPECT_EQ(entry->call(0, 7, 0), 0);
    ASSERT_EQ(recorded.suspends.size(), 2u);
    EXPECT_EQ(recorded.suspends[0].hibernate, 1);
    EXPECT_EQ(recorded.suspends[0].force, 0);
    EXPECT_EQ(recorded.suspends[0].wakeupEventsDisabled, 1);
    EXPECT_EQ(recorded.suspends[1].force, 1);
}

// What the program asks for, as ExitWindowsEx and SetSuspendState see it.
TEST_F(Win32Power, EachRequestTakesItsExitFlagsWithReason4) {
    Win32PowerPort port(api);
    for (const PowerRequest& request :
         {PowerRequest{PowerAction::ShutDown, true}, PowerRequest{PowerAction::ShutDown, false},
          PowerRequest{PowerAction::Reboot}, PowerRequest{PowerAction::LogOff}})
        EXPECT_FALSE(port.request(request));
    ASSERT_EQ(recorded.exits.size(), 4u);
    std::vector<UINT> flags;
    for (const auto& exit : recorded.exits) {
        flags.push_back(exit.flags);
        EXPECT_EQ(exit.reason, 4u);
    }
    // The countdown's shut down powers off (9); the Quick Action's only shuts down (1).
    EXPECT_THAT(flags, ElementsAre(9u, 1u, 2u, 0u));
    EXPECT_THAT(recorded.suspends, IsEmpty());
}

TEST_F(Win32Power, ThePrivilegeIsAskedBeforeEveryExitOnNtOnly) {
    api.getVersionExA = &fakeGetVersionExA;
    recorded.platformId = 2;
    Win32PowerPort port(api);
    port.request({PowerAction::ShutDown, false});
    EXPECT_EQ(recorded.privilegeName, "SeShutdownPrivilege");
    recorded.privilegeName.clear();
    recorded.platformId = 1;
    port.request({PowerAction::Reboot});
    EXPECT_EQ(recorded.privilegeName, "") << "no privilege step on the 9x family";
    EXPECT_EQ(recorded.exits.size(), 2u);
}

TEST_F(Win32Power, ARefusedPrivilegeIsTheErrorAndAsksNoExit) {
    recorded.openResult = FALSE;
    Win32PowerPort port(api);
    const auto refusal = port.request({PowerAction::Reboot});
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message, "Unable to modify security rights for shutdown privileges.");
    EXPECT_EQ(refusal->type, MessageType::Error);
    EXPECT_THAT(recorded.exits, IsEmpty());
}

struct PlatformCase {
    DWORD platformId;
    int exits;
    int queries; // osPlatform once on NT, twice otherwise
};

class Win32PowerPlatforms : public Win32Power,
                            public ::testing::WithParamInterface<PlatformCase> {};

TEST_P(Win32PowerPlatforms, OnlyTheTwoKnownFamiliesExit) {
    api.getVersionExA = &fakeGetVersionExA;
    recorded.platformId = GetParam().platformId;
    Win32PowerPort port(api);
    const auto refusal = port.request({PowerAction::Reboot});
    EXPECT_EQ(static_cast<int>(recorded.exits.size()), GetParam().exits);
    EXPECT_EQ(recorded.versionQueries, GetParam().queries);
    if (GetParam().exits == 0) {
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->message, "Sorry... this program is for Win 9X/ME/2K/XP only !\r"
                                    "This will not work on other OS !");
        EXPECT_EQ(refusal->type, MessageType::Warning);
    } else {
        EXPECT_FALSE(refusal);
    }
}

INSTANTIATE_TEST_SUITE_P(Families, Win32PowerPlatforms,
                         ::testing::Values(PlatformCase{2, 1, 1}, PlatformCase{1, 1, 2},
                                           PlatformCase{3, 0, 2}, PlatformCase{0, 0, 2},
                                           // only the low 16 bits count
                                           PlatformCase{0x10002, 1, 1}));

TEST_F(Win32Power, StandByPassesThreeFalsesAndReusesTheCachedEntry) {
    Win32PowerPort port(api);
    EXPECT_FALSE(port.request({PowerAction::StandBy}));
    EXPECT_FALSE(port.request({PowerAction::StandBy}));
    ASSERT_EQ(recorded.suspends.size(), 2u);
    EXPECT_EQ(recorded.suspends[0].hibernate, 0);
    EXPECT_EQ(recorded.suspends[0].force, 0);
    EXPECT_EQ(recorded.suspends[0].wakeupEventsDisabled, 0);
    EXPECT_EQ(recorded.procLookups.size(), 1u) << "the second stand-by reuses the cached entry";
    EXPECT_EQ(recorded.privilegeName, "");
    EXPECT_THAT(recorded.exits, IsEmpty());
}

TEST_F(Win32Power, HibernateAsksSetSuspendStateWithTrueAndSaysWhenItIsRefused) {
    std::vector<std::string> failures;
    Win32PowerPort port(api);
    port.setFailureHandler(
        [&](const std::string& request, const std::string&) { failures.push_back(request); });
    EXPECT_FALSE(port.request({PowerAction::Hibernate}));
    ASSERT_EQ(recorded.suspends.size(), 1u);
    EXPECT_NE(recorded.suspends[0].hibernate, 0);
    EXPECT_EQ(recorded.suspends[0].force, 0);
    EXPECT_THAT(failures, IsEmpty());
    recorded.suspendResult = FALSE; // hibernation turned off
    EXPECT_FALSE(port.request({PowerAction::Hibernate}));
    EXPECT_THAT(failures, ElementsAre("Hibernate"));
    EXPECT_THAT(recorded.exits, IsEmpty());
}

TEST_F(Win32Power, LockCallsLockWorkStationAndSaysWhenItFails) {
    std::vector<std::string> failures;
    Win32PowerPort port(api);
    port.setFailureHandler(
        [&](const std::string& request, const std::string&) { failures.push_back(request); });
    EXPECT_FALSE(port.request({PowerAction::Lock}));
    recorded.lockResult = FALSE;
    EXPECT_FALSE(port.request({PowerAction::Lock}));
    EXPECT_EQ(recorded.locks, 2);
    EXPECT_THAT(failures, ElementsAre("Lock"));
    EXPECT_THAT(recorded.exits, IsEmpty());
    EXPECT_THAT(recorded.suspends, IsEmpty());
}

TEST_F(Win32Power, AMissingSuspendEntryDoesNothingAndIsLookedUpAgain) {
    recorded.suspendAvailable = false;
    Win32PowerPort port(api);
    EXPECT_FALSE(port.request({PowerAction::StandBy}));
    EXPECT_THAT(recorded.suspends, IsEmpty());
    recorded.suspendAvailable = true;
    EXPECT_FALSE(port.request({PowerAction::StandBy}));
    EXPECT_EQ(recorded.procLookups.size(), 2u);
    EXPECT_EQ(recorded.suspends.size(), 1u);
}

TEST_F(Win32Power, SuspendStateTrueIsAllBitsSetAndTheResultIsReported) {
    Win32PowerPort port(api);
    EXPECT_TRUE(port.setSuspendState(true, true, false));
    ASSERT_EQ(recorded.suspends.size(), 1u);
    EXPECT_EQ(recorded.suspends[0].hibernate, 1);
    EXPECT_EQ(recorded.suspends[0].force, 1);
    EXPECT_EQ(recorded.suspends[0].wakeupEventsDisabled, 0);
    recorded.suspendResult = FALSE;
    EXPECT_FALSE(port.setSuspendState(false, false, false));
}

// The core's power actions over this port: only the exit and the suspend are faked.
TEST_F(Win32Power, PowerActionsReachTheExitAfterTheRealPrivilegeStep) {
    Win32PowerPort port(api);
    FakeMessageBox messages;
    PowerActions actions(port, messages);

    actions.perform({PowerAction::ShutDown});
    ASSERT_EQ(recorded.exits.size(), 1u);
    EXPECT_EQ(recorded.exits[0].flags, 9u);
    EXPECT_EQ(recorded.exits[0].reason, 4u);
    EXPECT_EQ(recorded.privilegeName, "SeShutdownPrivilege");
    EXPECT_THAT(messages.shown, IsEmpty());
}

TEST_F(Win32Power, ARefusedExitReachesTheUserThroughThePowerActions) {
    Win32PowerPort port(api);
    FakeMessageBox messages;
    PowerActions actions(port, messages);
    recorded.exitResult = FALSE;
    recorded.exitError = ERROR_PRIVILEGE_NOT_HELD;

    actions.perform({PowerAction::LogOff});
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_THAT(messages.shown[0].text, ::testing::HasSubstr("Logout"));
    EXPECT_EQ(messages.shown[0].type, MessageType::Error);

    recorded.openResult = FALSE;
    actions.perform({PowerAction::Reboot});
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].text, kPrivilegeRefusedMessage);
    EXPECT_FALSE(messages.shown[1].skinned);
}

} // namespace
} // namespace kelvane::testing
