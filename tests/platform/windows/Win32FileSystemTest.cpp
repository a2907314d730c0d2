#include "Win32FileSystem.h"

#include <gmock/gmock.h>
#include <string>
#include <vector>
#include <windows.h>

namespace kelvane::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using Status = FileSystemPort::ReadStatus;

// A directory of its own under the prefix's temporary directory, removed afterwards.
class Win32Files : public ::testing::Test {
protected:
    void SetUp() override {
        char base[MAX_PATH] = {};
        ASSERT_NE(GetTempPathA(MAX_PATH, base), 0u);
        dir = std::string(base) + "kelvane-files-" + std::to_string(GetCurrentProcessId()) + "-" +
              std::to_string(GetTickCount());
        ASSERT_TRUE(CreateDirectoryA(dir.c_str(), nullptr));
        dir += '\\';
    }
    void TearDown() override {
        for (const auto& name : names()) {
            SetFileAttributesA((dir + name).c_str(), FILE_ATTRIBUTE_NORMAL);
            if (!DeleteFileA((dir + name).c_str()))
                RemoveDirectoryA((dir + name).c_str());
        }
        RemoveDirectoryA(dir.c_str());
    }

    void write(const std::string& name, const std::string& contents) {
        const HANDLE file = CreateFileA((dir + name).c_str(), GENERIC_WRITE, 0, nullptr,
                                        CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(file, contents.data(), static_cast<DWORD>(contents.size()), &written, nullptr);
        CloseHandle(file);
    }
    std::string read(const std::string& name) { return files.readFile(dir + name, 1 << 20).bytes; }
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        WIN32_FIND_DATAA entry{};
        const HANDLE search = FindFirstFileA((dir + "*").c_str(), &entry);
        if (search == INVALID_HANDLE_VALUE)
            return found;
        do {
            const std::string name = entry.cFileName;
            if (name != "." && name != "..")
                found.push_back(name);
        } while (FindNextFileA(search, &entry));
        FindClose(search);
        return found;
    }

    std::string dir;
    Win32FileSystem files;
};

TEST_F(Win32Files, ReadsTheBytesAsTheyAre) {
    const std::string bytes("[Settings]\r\nA=1\n\0\xff\xfe", 19);
    write("settings.ini", bytes);
    const auto result = files.readFile(dir + "settings.ini", 19);
    EXPECT_EQ(result.status, Status::Ok);
    EXPECT_EQ(result.bytes, bytes);
    EXPECT_TRUE(files.exists(dir + "settings.ini"));
}

// A folder named with letters outside the ANSI code page, as an install folder may be.
TEST_F(Win32Files, WorksInAFolderOutsideTheAnsiCodePage) {
    const std::string folder = dir + "K\xc3\xa9lvane \xe6\x99\x82\xe8\xa8\x88";
    const std::wstring wideFolder =
        std::wstring(dir.begin(), dir.end()) + L"K\u00e9lvane \u6642\u8a08";
    ASSERT_TRUE(CreateDirectoryW(wideFolder.c_str(), nullptr));
    const std::string path = folder + "\\settings.ini";
    EXPECT_FALSE(files.exists(path));
    EXPECT_EQ(files.checkReplace(path), "");
    EXPECT_EQ(files.replaceFile(path, "[Settings]\r\n"), "");
    EXPECT_TRUE(files.exists(path));
    EXPECT_EQ(files.readFile(path, 100).bytes, "[Settings]\r\n");
    EXPECT_EQ(
        GetFileAttributesW((wideFolder + L"\\settings.ini").c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u)
        << "the same file by its wide name";
    DeleteFileW((wideFolder + L"\\settings.ini").c_str());
    RemoveDirectoryW(wideFolder.c_str());
}

TEST_F(Win32Files, TellsMissingFromUnreadable) {
    write("big.ini", std::string(100, 'x'));
    CreateDirectoryA((dir + "sub").c_str(), nullptr);

    EXPECT_EQ(files.readFile(dir + "none.ini", 100).status, Status::Missing);
    EXPECT_EQ(files.readFile(dir + "no-dir\\settings.ini", 100).status, Status::Missing);
    EXPECT_EQ(files.readFile(dir + "big.ini", 99).status, Status::Failed);
    EXPECT_EQ(files.readFile(dir + "sub", 100).status, Status::Failed);
    EXPECT_EQ(files.readFile(dir + "NUL", 100).status, Status::Failed) << "a device name";
    EXPECT_FALSE(files.exists(dir + "none.ini"));
    EXPECT_TRUE(files.exists(dir + "sub"));
}

TEST_F(Win32Files, ReplacesOrCreatesTheWholeFileAndLeavesNoTemporaryFile) {
    write("settings.ini", "old contents, longer than the new ones");
    EXPECT_EQ(files.replaceFile(dir + "settings.ini", "new"), "");
    EXPECT_EQ(files.replaceFile(dir + "created.ini", "[Pos]\r\n"), "");

    EXPECT_EQ(read("settings.ini"), "new");
    EXPECT_EQ(read("created.ini"), "[Pos]\r\n");
    EXPECT_THAT(names(), ::testing::UnorderedElementsAre("settings.ini", "created.ini"));
}

TEST_F(Win32Files, AReplacedFileKeepsItsAttributes) {
    write("settings.ini", "old");
    SetFileAttributesA((dir + "settings.ini").c_str(), FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(files.replaceFile(dir + "settings.ini", "new"), "");
    EXPECT_EQ(read("settings.ini"), "new");
    EXPECT_TRUE(GetFileAttributesA((dir + "settings.ini").c_str()) & FILE_ATTRIBUTE_HIDDEN);
}

// Wine run as root may write a read-only file; the attribute still refuses it.
TEST_F(Win32Files, AReadOnlyFileIsRefusedAndLeftAlone) {
    write("settings.ini", "old");
    SetFileAttributesA((dir + "settings.ini").c_str(), FILE_ATTRIBUTE_READONLY);

    EXPECT_THAT(files.checkReplace(dir + "settings.ini"), Not(IsEmpty()));
    EXPECT_THAT(files.replaceFile(dir + "settings.ini", "new"), Not(IsEmpty()));
    EXPECT_EQ(read("settings.ini"), "old");
    EXPECT_THAT(names(), ElementsAre("settings.ini"));
}

TEST_F(Win32Files, NothingCanBeWrittenWhereThereIsNoDirectoryOrAFileIsADirectory) {
    CreateDirectoryA((dir + "settings.ini").c_str(), nullptr);
    EXPECT_THAT(files.replaceFile(dir + "settings.ini", "new"), Not(IsEmpty()));
    EXPECT_THAT(files.checkReplace(dir + "no-dir\\settings.ini"), Not(IsEmpty()));
    EXPECT_THAT(files.replaceFile(dir + "no-dir\\settings.ini", "new"), Not(IsEmpty()));
    EXPECT_EQ(files.checkReplace(dir + "free.ini"), "");
    EXPECT_THAT(names(), ElementsAre("settings.ini"));
}

} // namespace
} // namespace kelvane::testing
