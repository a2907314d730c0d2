#include "Win32KeepAwake.h"

#include <cstdint>
#include <gmock/gmock.h>
#include <vector>
#include <windows.h>

namespace kelvane::testing {
namespace {

using ::testing::ElementsAre;

TEST(Win32KeepAwake, HoldsTheSystemAwakeOnceAndLetsGoBeforeTheStandBy) {
    std::vector<std::uint32_t> states;
    Win32KeepAwake lock([&states](std::uint32_t flags) {
        states.push_back(flags);
        return std::uint32_t{ES_CONTINUOUS};
    });
    lock.allowSleep(); // nothing held: nothing to do
    lock.keepAwake("countdown");
    lock.keepAwake("countdown");
    bool released = false;
    lock.allowSleep([&released] { released = true; });
    EXPECT_TRUE(released) << "the stand-by may follow at once";
    EXPECT_THAT(states, ElementsAre(ES_CONTINUOUS | ES_SYSTEM_REQUIRED, ES_CONTINUOUS));
}

// The system's own call, on this thread: the state it reports back is the one we set.
TEST(Win32KeepAwake, TheSystemKeepsTheStateUntilItIsLetGo) {
    Win32KeepAwake lock;
    lock.keepAwake("countdown");
    const EXECUTION_STATE held = SetThreadExecutionState(ES_CONTINUOUS | ES_SYSTEM_REQUIRED);
    EXPECT_EQ(held & (ES_CONTINUOUS | ES_SYSTEM_REQUIRED), ES_CONTINUOUS | ES_SYSTEM_REQUIRED);
    lock.allowSleep();
    const EXECUTION_STATE after = SetThreadExecutionState(ES_CONTINUOUS);
    EXPECT_EQ(after & ES_SYSTEM_REQUIRED, 0u);
}

} // namespace
} // namespace kelvane::testing
