// The idle time under Wine: GetLastInputInfo against GetTickCount, with input of SendInput
// (which Wine counts as the session's input with or without a display).

#include "Win32IdlePort.h"

#include "Win32TestSupport.h"

#include <memory>
#include <optional>

namespace kelvane::testing {
namespace {

struct TickCase {
    const char* name;
    std::uint32_t lastInput;
    std::uint32_t now;
    std::int64_t idleMs;
};

void PrintTo(const TickCase& c, std::ostream* os) {
    *os << c.name;
}

class IdleTicks : public ::testing::TestWithParam<TickCase> {};

TEST_P(IdleTicks, AreTheDifferenceOfTheTickCounts) {
    EXPECT_EQ(idleMsBetween(GetParam().lastInput, GetParam().now), GetParam().idleMs);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IdleTicks,
    ::testing::Values(TickCase{"Plain", 1000, 61000, 60000},
                      TickCase{"InputThisTick", 61000, 61000, 0},
                      // GetTickCount starts over after 49.7 days.
                      TickCase{"AcrossTheWrap", 0xFFFFF000u, 0x00001000u, 0x2000},
                      TickCase{"InputJustBeforeTheWrap", 0xFFFFFFFFu, 0x00000000u, 1},
                      // A count read a tick stale: just now, not 49.7 days ago.
                      TickCase{"InputStampedAfterTheCount", 61016, 61000, 0},
                      TickCase{"InputStampedAfterTheCountAcrossTheWrap", 0x00000008u, 0xFFFFFFF8u,
                               0}),
    [](const auto& c) { return std::string(c.param.name); });

// A pointer move of no distance: input that leaves the pointer where it was.
bool sendInput() {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_MOVE;
    return SendInput(1, &input, sizeof input) == 1;
}

class IdlePort : public ::testing::Test {
protected:
    // The next answer, with the message loop run until it came.
    std::optional<IdleReading> ask() {
        std::optional<IdleReading> answer;
        m_port->askIdleTime([&](const IdleReading& reading) { answer = reading; });
        EXPECT_FALSE(answer) << "answered inside the call";
        if (!pumpUntil([&] { return answer.has_value(); }))
            ADD_FAILURE() << "no answer";
        return answer;
    }

    std::unique_ptr<Win32IdlePort> m_port = std::make_unique<Win32IdlePort>();
};

TEST_F(IdlePort, GrowsUntilTheNextInputThenStartsAgain) {
    if (!sendInput())
        GTEST_SKIP() << "SendInput sends nothing here (error " << GetLastError() << ")";
    const auto first = ask();
    ASSERT_TRUE(first && first->isKnown());
    EXPECT_EQ(first->source, "Windows (GetLastInputInfo)");

    // Real time is what is measured here: ask again every 50 ms.
    std::optional<IdleReading> later;
    const ULONGLONG until = GetTickCount64() + kWaitMs;
    do {
        Sleep(50);
        later = ask();
        ASSERT_TRUE(later && later->isKnown());
    } while (*later->idleMs < *first->idleMs + 200 && GetTickCount64() < until);
    EXPECT_GE(*later->idleMs, *first->idleMs + 200) << "the idle time did not grow";

    ASSERT_TRUE(sendInput());
    const auto afterInput = ask();
    ASSERT_TRUE(afterInput && afterInput->isKnown());
    EXPECT_LT(*afterInput->idleMs, *later->idleMs);
}

TEST_F(IdlePort, QuestionsThatOverlapEachGetTheirAnswerOnThisThread) {
    const DWORD thisThread = GetCurrentThreadId();
    std::vector<DWORD> answeredOn;
    for (int i = 0; i < 3; ++i)
        m_port->askIdleTime(
            [&](const IdleReading&) { answeredOn.push_back(GetCurrentThreadId()); });
    EXPECT_TRUE(answeredOn.empty()) << "answered inside the call";
    ASSERT_TRUE(pumpUntil([&] { return answeredOn.size() == 3; }));
    settle();
    EXPECT_EQ(answeredOn, std::vector<DWORD>(3, thisThread));
}

TEST_F(IdlePort, NoAnswerComesOnceThePortIsDestroyed) {
    bool answered = false;
    m_port->askIdleTime([&](const IdleReading&) { answered = true; });
    m_port.reset();
    settle();
    EXPECT_FALSE(answered);
}

} // namespace
} // namespace kelvane::testing
