#include "PosixFileSystem.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvane {

namespace {

std::string reasonOf(int error) {
    return std::strerror(error);
}

std::string directoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// A descriptor closed on every path out of a scope.
class Fd final {
public:
    explicit Fd(int fd)
        : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    // Closes now and reports the result: a failed close can be a lost write on NFS.
    int close() {
        const int result = ::close(m_fd);
        m_fd = -1;
        return result;
    }

private:
    int m_fd;
};

struct Target {
    std::string path;   // the file to replace (a link's target)
    std::string reason; // why it cannot be replaced; empty when it can
    bool exists = false;
    struct stat info {};
};

// The file a replacement would land on, and whether the system allows it now. The checks
// use the effective ids, as the open() of a real write would, so that a read-only file
// is refused although a rename over it would succeed.
Target resolve(const std::string& path) {
    Target target;
    target.path = path;
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0) {
        if (errno != ENOENT) {
            target.reason = reasonOf(errno);
            return target;
        }
    } else if (S_ISLNK(link.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved) == nullptr) {
            target.reason = "cannot follow the symbolic link: " + reasonOf(errno);
            return target;
        }
        target.path = resolved;
    }
    if (::stat(target.path.c_str(), &target.info) == 0) {
        target.exists = true;
        if (!S_ISREG(target.info.st_mode)) {
            target.reason = "not a regular file";
            return target;
        }
        if (::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0) {
            target.reason = reasonOf(errno);
            return target;
        }
    } else if (errno != ENOENT) {
        target.reason = reasonOf(errno);
        return target;
    }
    if (::faccessat(AT_FDCWD, directoryOf(target.path).c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        target.reason = reasonOf(errno);
    return target;
}

bool writeAll(int fd, const std::string& contents) {
    const char* data = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

std::atomic<unsigned> g_tempCounter{0};

} // namespace

bool PosixFileSystem::exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

FileSystemPort::ReadResult PosixFileSystem::readFile(const std::string& path,
                                                     std::size_t maxBytes) {
    ReadResult result;
    // O_NONBLOCK: a FIFO planted at the path must not hang the program.
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        result.status =
            (errno == ENOENT || errno == ENOTDIR) ? ReadStatus::Missing : ReadStatus::Failed;
        return result;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<unsigned long long>(info.st_size) > maxBytes) {
        result.status = ReadStatus::Failed;
        return result;
    }
    result.bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            result.status = ReadStatus::Failed;
            result.bytes.clear();
            return result;
        }
        if (got == 0)
            break;
        // The file may grow while it is read; the limit still holds.
        if (result.bytes.size() + static_cast<std::size_t>(got) > maxBytes) {
            result.status = ReadStatus::Failed;
            result.bytes.clear();
            return result;
        }
        result.bytes.append(buffer, static_cast<std::size_t>(got));
    }
    result.status = ReadStatus::Ok;
    return result;
}

std::string PosixFileSystem::checkReplace(const std::string& path) {
    return resolve(path).reason;
}

std::string PosixFileSystem::replaceFile(const std::string& path, const std::string& contents) {
    const Target target = resolve(path);
    if (!target.reason.empty())
        return target.reason;

    std::string temp;
    int raw = -1;
    for (int attempt = 0; attempt < 100 && raw < 0; ++attempt) {
        temp = target.path + ".tmp-" + std::to_string(::getpid()) + "-" +
               std::to_string(g_tempCounter.fetch_add(1));
        // 0666 under the umask: a new settings file gets the mode any new file would.
        raw = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (raw < 0 && errno != EEXIST)
            return reasonOf(errno);
    }
    if (raw < 0)
        return reasonOf(EEXIST);
    Fd fd(raw);

    auto fail = [&temp](int error) {
        ::unlink(temp.c_str());
        return reasonOf(error);
    };
    if (target.exists) {
        // Root saving a user's file must not hand it over to root. A failed chown is not
        // an error: an ordinary user cannot give files away and owns the file anyway.
        if (target.info.st_uid != ::geteuid() || target.info.st_gid != ::getegid()) {
            [[maybe_unused]] const int ignored =
                ::fchown(fd.get(), target.info.st_uid, target.info.st_gid);
        }
        if (::fchmod(fd.get(), target.info.st_mode & 07777) != 0)
            return fail(errno);
    }
    if (!writeAll(fd.get(), contents))
        return fail(errno);
    if (::fsync(fd.get()) != 0)
        return fail(errno);
    if (fd.close() != 0)
        return fail(errno);
    if (::rename(temp.c_str(), target.path.c_str()) != 0)
        return fail(errno);

    // The rename itself must survive a power cut too. Some file systems refuse to fsync a
    // directory; the replacement has happened all the same.
    Fd dir(::open(directoryOf(target.path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        ::fsync(dir.get());
    return {};
}

} // namespace kelvane
