#include "PosixFileSystem.h"

#include "TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvane::testing {
namespace {

namespace fs = std::filesystem;
using Status = FileSystemPort::ReadStatus;

class PosixFiles : public ::testing::Test {
protected:
    std::string path(const char* name = "settings.ini") const { return dir.file(name); }
    std::size_t entries() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()));
    }

    TempDir dir;
    PosixFileSystem files;
};

TEST_F(PosixFiles, ReplacesWholeAndLeavesNothingBeside) {
    EXPECT_FALSE(files.exists(path()));
    EXPECT_EQ(files.readFile(path(), 100).status, Status::Missing);
    EXPECT_EQ(files.replaceFile(path(), "first"), "");
    EXPECT_EQ(files.replaceFile(path(), "second"), "");
    const auto read = files.readFile(path(), 100);
    EXPECT_EQ(read.status, Status::Ok);
    EXPECT_EQ(read.bytes, "second");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(PosixFiles, ANewFileGetsTheModeAnyNewFileWould) {
    const mode_t old = ::umask(027);
    EXPECT_EQ(files.replaceFile(path(), "x"), "");
    ::umask(old);
    EXPECT_EQ(fs::status(path()).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(PosixFiles, AReplacedFileKeepsItsModeAndOwner) {
    writeBytes(path(), "old");
    fs::permissions(path(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::others_read);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(path().c_str(), 65534, 65534), 0);
    }
    EXPECT_EQ(files.replaceFile(path(), "new"), "");
    struct stat info {};
    ASSERT_EQ(::stat(path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644u);
    if (root) {
        EXPECT_EQ(info.st_uid, 65534u);
        EXPECT_EQ(info.st_gid, 65534u);
    }
}

TEST_F(PosixFiles, ALinkIsFollowedAndStaysALink) {
    fs::create_directory(path("real"));
    writeBytes(path("real/settings.ini"), "old");
    fs::create_symlink(path("real/settings.ini"), path());
    EXPECT_EQ(files.replaceFile(path(), "new"), "");
    EXPECT_TRUE(fs::is_symlink(path()));
    EXPECT_EQ(readBytes(path("real/settings.ini")), "new");

    fs::create_symlink(path("nowhere/settings.ini"), path("dangling.ini"));
    EXPECT_NE(files.replaceFile(path("dangling.ini"), "new"), "");
    EXPECT_TRUE(fs::is_symlink(path("dangling.ini")));
}

TEST_F(PosixFiles, AFifoOrADirectoryNeitherHangsNorIsReplaced) {
    ASSERT_EQ(::mkfifo(path().c_str(), 0666), 0);
    EXPECT_TRUE(files.exists(path()));
    EXPECT_EQ(files.readFile(path(), 100).status, Status::Failed);
    EXPECT_NE(files.checkReplace(path()), "");
    EXPECT_NE(files.replaceFile(path(), "x"), "");
    EXPECT_TRUE(fs::is_fifo(path()));

    fs::create_directory(path("dir.ini"));
    EXPECT_EQ(files.readFile(path("dir.ini"), 100).status, Status::Failed);
    EXPECT_NE(files.replaceFile(path("dir.ini"), "x"), "");
    EXPECT_EQ(entries(), 2u);
}

TEST_F(PosixFiles, AFileOverTheLimitIsNotRead) {
    writeBytes(path(), std::string(101, 'x'));
    EXPECT_EQ(files.readFile(path(), 100).status, Status::Failed);
    EXPECT_EQ(files.readFile(path(), 101).status, Status::Ok);
}

} // namespace
} // namespace kelvane::testing
