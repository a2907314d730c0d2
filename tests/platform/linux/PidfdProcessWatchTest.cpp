#include "PidfdProcessWatch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gmock/gmock.h>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The running programs and the end of one against real processes: copies of sleep under names
// of the test's own (so that no other program's processes answer to them), ended by a signal
// or by themselves.

namespace kelvane::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr int kWaitMs = 10000;

// A process of the test, killed at the end of the case if it still runs.
class Child final {
public:
    Child(const QString& program, const QStringList& args) {
        m_process.start(program, args);
        m_process.waitForStarted(kWaitMs);
    }
    ~Child() { stop(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool isRunning() const { return m_process.state() == QProcess::Running; }
    ProcessId pid() const { return static_cast<ProcessId>(m_process.processId()); }
    void kill() { m_process.kill(); }
    void terminate() { m_process.terminate(); }
    void stop() {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished(kWaitMs);
    }
    bool waitForEnd() { return m_process.waitForFinished(kWaitMs); }

    // Waits until the process runs `file` (a shell that execs it takes a moment to do so).
    bool waitForExecutable(const QString& file) const {
        const QString exe = QStringLiteral("/proc/%1/exe").arg(pid());
        return QTest::qWaitFor([&] { return QFileInfo(exe).symLinkTarget().startsWith(file); },
                               kWaitMs);
    }

private:
    QProcess m_process;
};

class ProcessWatch : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // A copy of sleep named this test's pid, '-' and `name`: no other process has that name,
    // nor its first 15 bytes.
    static QString ownName(const char* name) {
        return QString::number(::getpid()) + QLatin1Char('-') + QString::fromLatin1(name);
    }

    QString sleeper(const char* name) {
        const QString path = m_dir.filePath(ownName(name));
        if (!QFile::exists(path)) {
            EXPECT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), path));
        }
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
        return path;
    }

    std::unique_ptr<Child> start(const QString& program, const QString& seconds = "30") {
        auto child = std::make_unique<Child>(program, QStringList{seconds});
        EXPECT_TRUE(child->isRunning()) << program.toStdString();
        return child;
    }

    ProcessWatchPort::Ended countEnds() {
        return [this] { ++m_ends; };
    }

    bool waitForEnds(int count) {
        return QTest::qWaitFor([&] { return m_ends >= count; }, kWaitMs);
    }

    // Lets the event loop run, for a second callback that must not come.
    static void settle() { QTest::qWait(200); }

    static std::vector<ProcessId> sorted(std::vector<ProcessId> pids) {
        std::sort(pids.begin(), pids.end());
        return pids;
    }

    QTemporaryDir m_dir;
    PidfdProcessWatch m_port;
    int m_ends = 0;
};

struct EndCase {
    const char* name;
    std::function<void(Child&)> end;
    const char* seconds; // how long the process sleeps
};

void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class ProcessEnd : public ProcessWatch, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ProcessEnd, TheWatchOfItsIdCallsBackOnce) {
    auto child = start(sleeper("kvnap"), QString::fromLatin1(GetParam().seconds));
    auto started = m_port.watchProcess(child->pid(), countEnds());
    ASSERT_NE(started.watch, nullptr) << started.message;
    EXPECT_EQ(started.failure, WatchFailure::None);
    EXPECT_THAT(started.watch->watchedProcesses(), ElementsAre(child->pid()));
    EXPECT_EQ(m_ends, 0) << "called back inside the call";

    GetParam().end(*child);
    ASSERT_TRUE(waitForEnds(1));
    settle();
    EXPECT_EQ(m_ends, 1);
    EXPECT_THAT(started.watch->watchedProcesses(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Ends, ProcessEnd,
                         ::testing::Values(EndCase{"Killed", [](Child& c) { c.kill(); }, "30"},
                                           EndCase{"Terminated", [](Child& c) { c.terminate(); },
                                                   "30"},
                                           EndCase{"ExitsByItself", [](Child&) {}, "0.3"}),
                         [](const auto& c) { return std::string(c.param.name); });

// PID 1 of a container may reap late: a process that has exited is ended, reaped or not.
TEST_F(ProcessWatch, AnExitedProcessNotYetReapedHasEnded) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(0);
    auto started = m_port.watchProcess(static_cast<ProcessId>(child), countEnds());
    ASSERT_NE(started.watch, nullptr) << started.message;
    EXPECT_TRUE(waitForEnds(1));
    ::waitpid(child, nullptr, 0);
}

TEST_F(ProcessWatch, TheWatchMayBeDestroyedWhenItCallsBack) {
    auto child = start(sleeper("kvnap"));
    std::unique_ptr<kelvane::ProcessWatch> watch;
    watch = m_port
                .watchProcess(child->pid(),
                              [&] {
                                  ++m_ends;
                                  watch.reset();
                              })
                .watch;
    ASSERT_NE(watch, nullptr);
    child->kill();
    ASSERT_TRUE(waitForEnds(1));
    EXPECT_EQ(watch, nullptr);
}

TEST_F(ProcessWatch, NoCallbackComesOnceTheWatchIsDestroyed) {
    auto child = start(sleeper("kvnap"));
    auto started = m_port.watchProcess(child->pid(), countEnds());
    ASSERT_NE(started.watch, nullptr);
    started.watch.reset();
    child->kill();
    ASSERT_TRUE(child->waitForEnd());
    settle();
    EXPECT_EQ(m_ends, 0);
}

TEST_F(ProcessWatch, ANameEndsWithTheLastOfItsProcesses) {
    const QString program = sleeper("kvpair");
    auto first = start(program);
    auto second = start(program);
    const std::string name = QFileInfo(program).fileName().toStdString();
    auto started = m_port.watchName(name, countEnds());
    ASSERT_NE(started.watch, nullptr) << started.message;
    EXPECT_EQ(sorted(started.watch->watchedProcesses()), sorted({first->pid(), second->pid()}));

    first->kill();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return started.watch->watchedProcesses() == std::vector{second->pid()}; }, kWaitMs));
    settle();
    EXPECT_EQ(m_ends, 0) << "called back while a process of the name still ran";

    second->kill();
    ASSERT_TRUE(waitForEnds(1));
    settle();
    EXPECT_EQ(m_ends, 1);
}

// A program restarting itself, or started again just as the last one ended.
TEST_F(ProcessWatch, AProcessOfTheNameStartedMeanwhileKeepsTheWatchGoing) {
    const QString program = sleeper("kvagain");
    auto first = start(program);
    const std::string name = QFileInfo(program).fileName().toStdString();
    auto started = m_port.watchName(name, countEnds());
    ASSERT_NE(started.watch, nullptr) << started.message;
    auto later = start(program);
    EXPECT_THAT(started.watch->watchedProcesses(), ElementsAre(first->pid()));

    first->kill();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return started.watch->watchedProcesses() == std::vector{later->pid()}; }, kWaitMs));
    EXPECT_EQ(m_ends, 0);
    later->kill();
    ASSERT_TRUE(waitForEnds(1));
}

enum class Asked { FileName, FileNameCutTo15, FirstArgument };

struct NameCase {
    const char* name;
    const char* file;  // the copy of sleep that runs (under the test's own name)
    const char* argv0; // its first argument's file name (under the test's own name)
    bool replaced;     // the file is removed while it runs, as an upgrade replaces it
    Asked asked;       // the name watched
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

class Name : public ProcessWatch, public ::testing::WithParamInterface<NameCase> {};

// The system's short name is cut at 15 bytes; a program may name itself anything in its first
// argument; an upgrade replaces the executable of a running program.
TEST_P(Name, AnswersToItsShortNameItsExecutableAndItsFirstArgument) {
    const NameCase& c = GetParam();
    const QString program = sleeper(c.file);
    const QString argv0 = QStringLiteral("/opt/elsewhere/") + ownName(c.argv0);
    Child child(QStringLiteral("/bin/bash"), {"-c", "exec -a \"$0\" \"$1\" 30", argv0, program});
    ASSERT_TRUE(child.isRunning());
    ASSERT_TRUE(child.waitForExecutable(program));
    if (c.replaced) {
        ASSERT_TRUE(QFile::remove(program));
    }
    const QString file = QFileInfo(program).fileName();
    const QString asked = c.asked == Asked::FileName          ? file
                          : c.asked == Asked::FileNameCutTo15 ? file.left(15)
                                                              : ownName(c.argv0);

    auto started = m_port.watchName(asked.toStdString(), countEnds());
    ASSERT_NE(started.watch, nullptr) << started.message;
    EXPECT_THAT(started.watch->watchedProcesses(), ElementsAre(child.pid()));
}

INSTANTIATE_TEST_SUITE_P(
    Matches, Name,
    ::testing::Values(NameCase{"ShortName", "kvshort", "someone-else", false, Asked::FileName},
                      NameCase{"ShortNameOfALongOne", "kelvane-long-named-sleeper", "someone-else",
                               false, Asked::FileNameCutTo15},
                      NameCase{"LongNameOfTheExecutable", "kelvane-long-named-sleeper",
                               "someone-else", false, Asked::FileName},
                      NameCase{"ExecutableReplacedSinceItStarted", "kelvane-long-named-sleeper",
                               "someone-else", true, Asked::FileName},
                      NameCase{"FirstArgument", "kvfirst", "kelvane-named-by-argv", false,
                               Asked::FirstArgument}),
    [](const auto& c) { return std::string(c.param.name); });

struct RefusalCase {
    const char* name;
    std::function<ProcessWatchPort::Started(ProcessWatchPort&, ProcessWatchPort::Ended)> watch;
    const char* message;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

// A process that has ended and been reaped: its id belongs to nobody (for the while of the
// case: ids are handed out in ascending order).
ProcessId endedProcessId() {
    QProcess done;
    done.start(QStringLiteral("/bin/true"));
    done.waitForFinished(kWaitMs);
    return static_cast<ProcessId>(done.processId());
}

class Refusal : public ProcessWatch, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusal, NothingToWatchIsSaidInPlainWords) {
    auto started = GetParam().watch(m_port, countEnds());
    EXPECT_EQ(started.watch, nullptr);
    EXPECT_EQ(started.failure, WatchFailure::NoSuchProcess);
    EXPECT_THAT(started.message, HasSubstr(GetParam().message));
    settle();
    EXPECT_EQ(m_ends, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Nothing, Refusal,
    ::testing::Values(RefusalCase{"EndedProcess",
                                  [](ProcessWatchPort& port, ProcessWatchPort::Ended ended) {
                                      return port.watchProcess(endedProcessId(), std::move(ended));
                                  },
                                  "is running"},
                      RefusalCase{"ProcessIdZero",
                                  [](ProcessWatchPort& port, ProcessWatchPort::Ended ended) {
                                      return port.watchProcess(0, std::move(ended));
                                  },
                                  "No program with process id 0 is running."},
                      RefusalCase{"NameNobodyRuns",
                                  [](ProcessWatchPort& port, ProcessWatchPort::Ended ended) {
                                      return port.watchName("kelvane-nobody-runs-this",
                                                            std::move(ended));
                                  },
                                  "No program named \"kelvane-nobody-runs-this\" is running."},
                      RefusalCase{"NoName",
                                  [](ProcessWatchPort& port, ProcessWatchPort::Ended ended) {
                                      return port.watchName("", std::move(ended));
                                  },
                                  "No program name was given."}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(ProcessWatch, TheListFindsAStartedProgramByItsName) {
    const QString program = sleeper("kvlisted");
    auto child = start(program, QStringLiteral("31"));
    const std::string name = QFileInfo(program).fileName().toStdString();

    const auto programs = m_port.runningPrograms();
    const auto found = std::find_if(programs.begin(), programs.end(),
                                    [&](const RunningProgram& p) { return p.name == name; });
    ASSERT_NE(found, programs.end());
    EXPECT_EQ(found->pid, child->pid());
    EXPECT_EQ(found->commandLine, program.toStdString() + " 31");
    EXPECT_TRUE(std::is_sorted(programs.begin(), programs.end(),
                               [](const auto& a, const auto& b) { return a.pid < b.pid; }));
    EXPECT_TRUE(std::any_of(programs.begin(), programs.end(), [](const RunningProgram& p) {
        return p.pid == static_cast<ProcessId>(::getpid());
    })) << "this program is one of the user's";
}

TEST_F(ProcessWatch, TheListLeavesOutWhatHasEnded) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(0);
    // Not reaped yet: a zombie, with its name still in /proc.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(child));
            return stat.open(QIODevice::ReadOnly) && stat.readAll().contains(") Z ");
        },
        kWaitMs));
    const auto programs = m_port.runningPrograms();
    EXPECT_TRUE(std::none_of(programs.begin(), programs.end(), [&](const RunningProgram& p) {
        return p.pid == static_cast<ProcessId>(child);
    }));
    ::waitpid(child, nullptr, 0);
}

} // namespace
} // namespace kelvane::testing
