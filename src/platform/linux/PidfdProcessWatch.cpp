#include "PidfdProcessWatch.h"

#include "ProcFs.h"

#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <signal.h>
#include <unistd.h>
#include <utility>

// glibc 2.36's <sys/pidfd.h> declares its functions without extern "C" (no __BEGIN_DECLS), so
// C++ would look for mangled names; the headers it includes are in above.
extern "C" {
#include <sys/pidfd.h>
}

namespace kelvane {

namespace {

// Why the watch of `subject` ("process 42", "\"firefox\"") could not begin, from pidfd_open's
// errno; `noSuchProcess` says it for ESRCH.
ProcessWatchPort::Started failed(int error, const std::string& subject,
                                 const std::string& noSuchProcess) {
    ProcessWatchPort::Started started;
    switch (error) {
    case ESRCH:
        started.failure = WatchFailure::NoSuchProcess;
        started.message = noSuchProcess;
        break;
    case EPERM:
    case EACCES: // a sandbox (seccomp) that forbids the call; the kernel itself never does
        started.failure = WatchFailure::NotPermitted;
        started.message = "The system does not let Kelvane PRO watch " + subject + ".";
        break;
    case ENOSYS:
        started.failure = WatchFailure::SystemError;
        started.message = "This system cannot tell when a program ends (Linux 5.3 or later "
                          "is needed).";
        break;
    default:
        started.failure = WatchFailure::SystemError;
        started.message = "Kelvane PRO cannot watch " + subject + ": " + std::strerror(error) + ".";
        break;
    }
    return started;
}

bool hasEnded(int pidfd) {
    pollfd ready{pidfd, POLLIN, 0};
    return ::poll(&ready, 1, 0) > 0;
}

// One watch: a pidfd and its notifier per followed process; for a name, the processes found
// again when the last one has ended.
class PidfdWatch final : public ProcessWatch {
public:
    PidfdWatch(std::string name, ProcessWatchPort::Ended ended)
        : m_name(std::move(name))
        , m_ended(std::move(ended)) {}

    ~PidfdWatch() override {
        for (auto& [pid, followed] : m_followed) {
            delete followed.notifier;
            ::close(followed.pidfd);
        }
    }

    PidfdWatch(const PidfdWatch&) = delete;
    PidfdWatch& operator=(const PidfdWatch&) = delete;

    std::vector<ProcessId> watchedProcesses() const override {
        std::vector<ProcessId> pids;
        for (const auto& [pid, followed] : m_followed)
            pids.push_back(pid);
        return pids;
    }

    // Follows `pid`: 0 when it does, else pidfd_open's errno.
    int follow(ProcessId pid) {
        const int pidfd = ::pidfd_open(static_cast<pid_t>(pid), 0);
        if (pidfd < 0)
            return errno;
        // The id may have passed to another program between the look in /proc and the
        // descriptor: the descriptor holds on to whichever it found, so look again.
        if (!m_name.empty() && !hasEnded(pidfd)) {
            const auto process = procfs::readProcess(pid);
            if (!process || !procfs::answersTo(*process, m_name)) {
                ::close(pidfd);
                return ESRCH;
            }
        }
        auto* notifier = new QSocketNotifier(pidfd, QSocketNotifier::Read, &m_events);
        QObject::connect(notifier, &QSocketNotifier::activated, &m_events,
                         [this, pid] { processEnded(pid); });
        m_followed.emplace(pid, Followed{pidfd, notifier});
        return 0;
    }

    // Follows every running process of the name: false when there is none to follow, with the
    // errno of the last that could not be followed (ESRCH when none ran).
    bool followNamed(int& error) {
        error = ESRCH;
        for (const ProcessId pid : procfs::processesNamed(m_name)) {
            if (m_followed.count(pid) != 0)
                continue;
            if (const int failure = follow(pid); failure != 0 && failure != ESRCH)
                error = failure;
        }
        return !m_followed.empty();
    }

private:
    struct Followed {
        int pidfd;
        QSocketNotifier* notifier;
    };

    void processEnded(ProcessId pid) {
        const auto found = m_followed.find(pid);
        if (found == m_followed.end())
            return;
        // Not from inside the notifier's own signal: it goes with the event loop's next turn.
        found->second.notifier->setEnabled(false);
        found->second.notifier->deleteLater();
        ::close(found->second.pidfd);
        m_followed.erase(found);
        if (!m_followed.empty())
            return;
        int error = 0;
        if (!m_name.empty() && followNamed(error))
            return; // started again meanwhile
        if (!m_ended)
            return;
        // The callback may destroy this watch: nothing of it is touched after.
        const ProcessWatchPort::Ended ended = std::exchange(m_ended, nullptr);
        ended();
    }

    std::string m_name; // empty when one process id is watched
    ProcessWatchPort::Ended m_ended;
    std::map<ProcessId, Followed> m_followed;
    // Parent of the notifiers.
    QObject m_events;
};

} // namespace

PidfdProcessWatch::PidfdProcessWatch(xcb_connection_t* x11)
    : m_windowTitles(x11) {}

std::vector<RunningProgram> PidfdProcessWatch::runningPrograms() const {
    const auto titles = m_windowTitles.byProcess();
    const auto user = static_cast<unsigned>(::getuid());
    std::vector<RunningProgram> programs;
    for (const ProcessId pid : procfs::processIds()) {
        const auto process = procfs::readProcess(pid);
        if (!process || process->hasEnded || process->isKernelThread || process->realUid != user)
            continue;
        RunningProgram program;
        program.pid = pid;
        program.name = process->shortName;
        for (const std::string& argument : process->arguments) {
            if (!program.commandLine.empty())
                program.commandLine += ' ';
            program.commandLine += argument;
        }
        if (const auto title = titles.find(pid); title != titles.end())
            program.windowTitle = title->second;
        programs.push_back(std::move(program));
    }
    return programs;
}

ProcessWatchPort::Started PidfdProcessWatch::watchProcess(ProcessId pid, Ended ended) {
    const std::string id = std::to_string(pid);
    const std::string noSuchProcess = noProcessWithIdMessage(id);
    if (pid == 0 || pid > static_cast<ProcessId>(INT_MAX))
        return failed(ESRCH, "process " + id, noSuchProcess);
    auto watch = std::make_unique<PidfdWatch>(std::string(), std::move(ended));
    if (const int error = watch->follow(pid); error != 0)
        return failed(error, "process " + id, noSuchProcess);
    Started started;
    started.watch = std::move(watch);
    return started;
}

ProcessWatchPort::Started PidfdProcessWatch::watchName(const std::string& name, Ended ended) {
    if (name.empty())
        return failed(ESRCH, {}, kNoProgramNameMessage);
    auto watch = std::make_unique<PidfdWatch>(name, std::move(ended));
    if (int error = ESRCH; !watch->followNamed(error))
        return failed(error, "\"" + name + "\"", noProgramNamedMessage(name));
    Started started;
    started.watch = std::move(watch);
    return started;
}

} // namespace kelvane
