// The running programs and the end of one against real processes under Wine: copies of
// watched_program under names of the test's own (so that no other program answers to them),
// ended by TerminateProcess or by themselves.

#include "Win32ProcessWatch.h"

#include "Win32TestSupport.h"

#include <algorithm>
#include <memory>

namespace kelvane::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class ProcessWatch : public ::testing::Test {
protected:
    std::unique_ptr<Child> start(const std::wstring& program, DWORD sleepMs = 60000) {
        auto child = std::make_unique<Child>(program, L"sleep " + std::to_wstring(sleepMs));
        EXPECT_TRUE(child->isRunning());
        return child;
    }

    ProcessWatchPort::Ended countEnds() {
        return [this] { ++m_ends; };
    }

    bool waitForEnds(int count) {
        return pumpUntil([&] { return m_ends >= count; });
    }

    static std::vector<ProcessId> sorted(std::vector<ProcessId> pids) {
        std::sort(pids.begin(), pids.end());
        return pids;
    }

    ProgramCopies m_copies;
    Win32ProcessWatch m_port;
    int m_ends = 0;
};

struct EndCase {
    const char* name;
    DWORD sleepMs;                   // how long the program sleeps
    std::function<void(Child&)> end; // how the test ends it, if it does
};

void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class ProcessEnd : public ProcessWatch, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ProcessEnd, TheWatchOfItsIdCallsBackOnce) {
    auto child = start(m_copies.copy(L"kvnap"), GetParam().sleepMs);
    auto started = m_port.watchProcess(child->pid(), countEnds());
    ASSERT_NE(started.watch, nullptr) << started.message;
    EXPECT_EQ(started.failure, WatchFailure::None);
    EXPECT_THAT(started.watch->watchedProcesses(), ElementsAre(child->pid()));
    EXPECT_EQ(m_ends, 0) << "called back inside the call";

    if (GetParam().end)
        GetParam().end(*child);
    ASSERT_TRUE(waitForEnds(1));
    settle();
    EXPECT_EQ(m_ends, 1);
    EXPECT_THAT(started.watch->watchedProcesses(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Ends, ProcessEnd,
                         ::testing::Values(EndCase{"Terminated", 60000, [](Child& c) { c.end(); }},
                                           EndCase{"ExitsByItself", 300, nullptr}),
                         [](const auto& c) { return std::string(c.param.name); });

// The test keeps the handle CreateProcess gave it, as a parent does.
TEST_F(ProcessWatch, AnEndedProcessWhoseHandleIsStillOpenHasEnded) {
    auto child = start(m_copies.copy(L"kvnap"), 0);
    ASSERT_TRUE(child->waitForEnd());
    auto started = m_port.watchProcess(child->pid(), countEnds());
    ASSERT_NE(started.watch, nullptr) << started.message;
    EXPECT_EQ(m_ends, 0) << "called back inside the call";
    EXPECT_TRUE(waitForEnds(1));
}

TEST_F(ProcessWatch, TheWatchMayBeDestroyedWhenItCallsBack) {
    auto child = start(m_copies.copy(L"kvnap"));
    std::unique_ptr<kelvane::ProcessWatch> watch;
    watch = m_port
                .watchProcess(child->pid(),
                              [&] {
                                  ++m_ends;
                                  watch.reset();
                              })
                .watch;
    ASSERT_NE(watch, nullptr);
    child->end();
    ASSERT_TRUE(waitForEnds(1));
    EXPECT_EQ(watch, nullptr);
}

TEST_F(ProcessWatch, NoCallbackComesOnceTheWatchIsDestroyed) {
    auto child = start(m_copies.copy(L"kvnap"));
    auto started = m_port.watchProcess(child->pid(), countEnds());
    ASSERT_NE(started.watch, nullptr);
    started.watch.reset();
    child->end();
    settle();
    EXPECT_EQ(m_ends, 0);
}

TEST_F(ProcessWatch, ANameEndsWithTheLastOfItsProcesses) {
    const std::wstring program = m_copies.copy(L"kvpair");
    auto first = start(program);
    auto second = start(program);
    auto started = m_port.watchName(ProgramCopies::utf8NameOf(L"kvpair"), countEnds());
    ASSERT_NE(started.watch, nullptr) << started.message;
    EXPECT_EQ(sorted(started.watch->watchedProcesses()), sorted({first->pid(), second->pid()}));

    first->end();
    ASSERT_TRUE(
        pumpUntil([&] { return started.watch->watchedProcesses() == std::vector{second->pid()}; }));
    settle();
    EXPECT_EQ(m_ends, 0) << "called back while a process of the name still ran";

    second->end();
    ASSERT_TRUE(waitForEnds(1));
    settle();
    EXPECT_EQ(m_ends, 1);
}

// A program restarting itself, or started again just as the last one ended.
TEST_F(ProcessWatch, AProcessOfTheNameStartedMeanwhileKeepsTheWatchGoing) {
    const std::wstring program = m_copies.copy(L"kvagain");
    auto first = start(program);
    auto started = m_port.watchName(ProgramCopies::utf8NameOf(L"kvagain"), countEnds());
    ASSERT_NE(started.watch, nullptr) << started.message;
    auto later = start(program);
    EXPECT_THAT(started.watch->watchedProcesses(), ElementsAre(first->pid()));

    first->end();
    ASSERT_TRUE(
        pumpUntil([&] { return started.watch->watchedProcesses() == std::vector{later->pid()}; }));
    EXPECT_EQ(m_ends, 0);
    later->end();
    ASSERT_TRUE(waitForEnds(1));
}

struct NameCase {
    const char* name;
    std::string asked; // what is watched for kvname-PID.exe
    bool answers;
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

class Name : public ProcessWatch, public ::testing::WithParamInterface<NameCase> {};

TEST_P(Name, IsTheExecutablesFileNameWithOrWithoutExeInAnyCase) {
    const NameCase& c = GetParam();
    auto child = start(m_copies.copy(L"kvname"));
    auto started = m_port.watchName(c.asked, countEnds());
    if (!c.answers) {
        EXPECT_EQ(started.watch, nullptr);
        EXPECT_EQ(started.failure, WatchFailure::NoSuchProcess);
        EXPECT_EQ(started.message, "No program named \"" + c.asked + "\" is running.");
        return;
    }
    ASSERT_NE(started.watch, nullptr) << started.message;
    EXPECT_THAT(started.watch->watchedProcesses(), ElementsAre(child->pid()));
    child->end();
    EXPECT_TRUE(waitForEnds(1));
}

const std::string kName = ProgramCopies::utf8NameOf(L"kvname");
std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](char c) {
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    });
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, Name,
    ::testing::Values(NameCase{"FileName", kName + ".exe", true},
                      NameCase{"WithoutExe", kName, true},
                      NameCase{"OtherCase", upper(kName + ".exe"), true},
                      NameCase{"InAPath", "C:\\Elsewhere\\" + kName + ".exe", true},
                      NameCase{"APrefixOfIt", kName.substr(0, kName.size() - 1), false},
                      NameCase{"ItWithAnotherSuffix", kName + ".com", false}),
    [](const auto& c) { return std::string(c.param.name); });

struct FailureCase {
    const char* name;
    std::function<ProcessWatchPort::Started(ProcessWatchPort&, ProgramCopies&)> watch;
    const char* message;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class Refused : public ProcessWatch, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(Refused, SaysThatNoSuchProgramRuns) {
    auto started = GetParam().watch(m_port, m_copies);
    EXPECT_EQ(started.watch, nullptr);
    EXPECT_EQ(started.failure, WatchFailure::NoSuchProcess);
    EXPECT_THAT(started.message, HasSubstr(GetParam().message));
    settle();
    EXPECT_EQ(m_ends, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Refused,
    ::testing::Values(FailureCase{"IdZero",
                                  [](ProcessWatchPort& port, ProgramCopies&) {
                                      return port.watchProcess(0, [] {});
                                  },
                                  "No program with process id 0 is running."},
                      // Ids are multiples of four, and the system ignores the two low bits.
                      FailureCase{"AnIdNoProcessHas",
                                  [](ProcessWatchPort& port, ProgramCopies&) {
                                      return port.watchProcess(0x7FFFFFFC, [] {});
                                  },
                                  "No program with process id 2147483644 is running."},
                      FailureCase{"ANameNothingRuns",
                                  [](ProcessWatchPort& port, ProgramCopies&) {
                                      return port.watchName(ProgramCopies::utf8NameOf(L"kvnone"),
                                                            [] {});
                                  },
                                  "No program named \"kvnone-"},
                      FailureCase{"NoName",
                                  [](ProcessWatchPort& port, ProgramCopies&) {
                                      return port.watchName("", [] {});
                                  },
                                  "No program name was given."}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(ProcessWatch, TheUsersProgramsAreListedInIdOrderThisOneAndAChildAmongThem) {
    auto child = start(m_copies.copy(L"kvlisted"));
    const std::vector<RunningProgram> programs = m_port.runningPrograms();
    EXPECT_TRUE(std::is_sorted(programs.begin(), programs.end(),
                               [](const auto& a, const auto& b) { return a.pid < b.pid; }));
    const auto find = [&](ProcessId pid) {
        return std::find_if(programs.begin(), programs.end(),
                            [pid](const RunningProgram& p) { return p.pid == pid; });
    };

    const auto self = find(GetCurrentProcessId());
    ASSERT_NE(self, programs.end());
    EXPECT_EQ(self->name, "windows_platform_test.exe");

    const auto listed = find(child->pid());
    ASSERT_NE(listed, programs.end());
    EXPECT_EQ(listed->name, ProgramCopies::utf8NameOf(L"kvlisted") + ".exe");
    // The whole command line where the system tells it (Windows 8.1 on), else the program.
    EXPECT_THAT(listed->commandLine, HasSubstr(ProgramCopies::utf8NameOf(L"kvlisted") + ".exe"));
    EXPECT_THAT(listed->windowTitle, IsEmpty());
}

} // namespace
} // namespace kelvane::testing
