// The status line of each kind of trigger before its watch has anything to say.

#include "TriggerStatus.h"

#include "TriggerCases.h"

#include <gtest/gtest.h>

namespace kelvane::testing {
namespace {

struct StatusCase {
    const char* name;
    Trigger trigger;
    const char* status;
};

class TriggerStatusLine : public ::testing::TestWithParam<StatusCase> {};

TEST_P(TriggerStatusLine, SaysWhatTheTriggerWaitsFor) {
    EXPECT_EQ(triggerStatus(GetParam().trigger), GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TriggerStatusLine,
    ::testing::Values(
        StatusCase{"CountdownShowsItsOwnTime", Trigger{}, ""},
        StatusCase{"Clock", atClock(23, 30), "at 23:30"},
        StatusCase{"ClockEarly", atClock(7, 5), "at 7:05"},
        StatusCase{"Program", whenEnds("firefox"), "waiting for firefox to end"},
        StatusCase{"Process", whenProcessEnds(4242), "waiting for process 4242 to end"},
        StatusCase{"Away", whenAway(30), "idle 0 of 30 min"},
        StatusCase{"Quiet", whenQuiet(quietLimits(5.0, std::nullopt, std::nullopt, 5)),
                   "quiet 0 of 5 min: measuring"}),
    [](const ::testing::TestParamInfo<StatusCase>& param) {
        return std::string(param.param.name);
    });

} // namespace
} // namespace kelvane::testing
