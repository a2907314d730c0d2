#include "Unprivileged.h"

#include <exception>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kelvane::testing {

namespace {

constexpr uid_t kNobody = 65534;

void writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written <= 0)
            return;
        done += static_cast<std::size_t>(written);
    }
}

} // namespace

unsigned unprivilegedUid() {
    return ::geteuid() == 0 ? kNobody : ::geteuid();
}

std::string runUnprivileged(const std::function<std::string()>& body) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return "child failed: no pipe";
    const pid_t child = ::fork();
    if (child < 0)
        return "child failed: no fork";
    if (child == 0) {
        ::close(pipeFds[0]);
        int status = 0;
        std::string result;
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
            result = "child failed: cannot become nobody";
            status = 1;
        } else {
            try {
                result = body();
            } catch (const std::exception& error) {
                result = std::string("child failed: ") + error.what();
                status = 1;
            }
        }
        writeAll(pipeFds[1], result);
        ::close(pipeFds[1]);
        ::_exit(status);
    }
    ::close(pipeFds[1]);
    std::string result;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        result.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status))
        return "child failed: killed";
    return result;
}

} // namespace kelvane::testing
