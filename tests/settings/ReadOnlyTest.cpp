#include "FontSettings.h"
#include "IniFile.h"
#include "PosixFileSystem.h"
#include "PosixFolders.h"
#include "SettingsFixture.h"
#include "SettingsLocation.h"
#include "TempDir.h"
#include "Unprivileged.h"

#include <cstdlib>
#include <filesystem>
#include <gmock/gmock.h>

namespace kelvane::testing {
namespace {

namespace fs = std::filesystem;

const std::string kStoredFile = "[Settings]\r\nAlert=voice\r\nWarnBefore=30\r\n"
                                "[CheckBoxes]\r\nWarnMe=1\r\nAutoStart=0\r\nAction=2\r\n"
                                "[StartUp]\r\nAutoStart=0\r\n"
                                "[TimeUsed]\r\nHour=1\r\nMinute=30\r\n"
                                "[Font]\r\nEffectType=None\r\nColor=clBlue\r\nNearColor=0\r\n"
                                "FarColor=0\r\nDepth=0\r\n";

std::string joined(const std::vector<std::string>& texts) {
    std::string out;
    for (const auto& text : texts)
        out += text + "\n";
    return out;
}

std::string lines(std::initializer_list<const char*> texts) {
    std::string out;
    for (const char* text : texts)
        out += std::string(text) + "\n";
    return out;
}

// Every save button, on a window that started from the stored file; what the user saw.
std::string pressEverySaveButton(const std::string& directory) {
    PosixFileSystem files;
    SettingsParts window(files, directory);
    window.settings.loadAtStartup();
    const std::string atStart = joined(window.messageTexts());
    window.messages.shown.clear();
    window.alerts.setKind(AlertKind::Audio);
    window.scheduler.checkAction(PowerAction::StandBy);
    window.scheduler.hoursEdit().setValue(4);
    window.settings.saveSettings();
    window.settings.saveAlertSettings();
    window.settings.saveDefaultAction();
    window.settings.saveDefaultTime();
    window.settings.saveAllSettings();
    window.settings.saveFontSettings({"Extrude", "clRed", "clYellow", "clMaroon", "5"});
    window.settings.loadDefaultFonts();
    // The reload after the refused save took the stored values back into the controls.
    const bool reloaded = window.alerts.kind() == AlertKind::Voice &&
                          window.scheduler.checkedAction() == PowerAction::Reboot;
    return "start:\n" + atStart + "buttons:\n" + joined(window.messageTexts()) +
           (reloaded ? "reloaded\n" : "not reloaded\n");
}

const std::string kEveryButtonRefused =
    "start:\nbuttons:\n" +
    lines({kSaveSettingsWriteMessage, kWriteMessage, kWriteMessage, kWriteMessage,
           kSaveSettingsWriteMessage, kWriteMessage, kWriteMessage}) +
    "reloaded\n";

class ReadOnly : public ::testing::Test {
protected:
    void SetUp() override { fs::permissions(dir.path(), fs::perms::all); }

    // A temporary directory under a parent that only root may enter cannot show anything.
    bool unprivilegedReaches() const {
        return runUnprivileged([this] {
                   return fs::exists(dir.path() / ".") ? std::string("yes") : std::string("no");
               }) == "yes";
    }

    std::string path() const { return dir.file("settings.ini"); }

    TempDir dir;
};

TEST_F(ReadOnly, EverySaveButtonShowsItsMessageAndTheFileStaysAsItWas) {
    if (!unprivilegedReaches())
        GTEST_SKIP() << "uid " << unprivilegedUid() << " cannot reach " << dir.str()
                     << "; set TMPDIR to a directory everyone may enter";
    writeBytes(path(), kStoredFile);
    fs::permissions(path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(runUnprivileged([&] { return pressEverySaveButton(dir.str()); }),
              kEveryButtonRefused);
    EXPECT_EQ(readBytes(path()), kStoredFile);
    EXPECT_EQ(fs::status(path()).permissions(),
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

TEST_F(ReadOnly, AWritableFileInADirectoryThatRefusesNewFilesIsNotReplaced) {
    if (!unprivilegedReaches())
        GTEST_SKIP() << "uid " << unprivilegedUid() << " cannot reach " << dir.str()
                     << "; set TMPDIR to a directory everyone may enter";
    writeBytes(path(), kStoredFile);
    fs::permissions(path(), fs::perms::all);
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                    fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    EXPECT_EQ(runUnprivileged([&] { return pressEverySaveButton(dir.str()); }),
              kEveryButtonRefused);
    EXPECT_EQ(readBytes(path()), kStoredFile);
}

TEST_F(ReadOnly, StartingWhereNoFileCanBeCreatedWarnsLoadsDefaultsAndAddsTheLoginEntry) {
    if (!unprivilegedReaches())
        GTEST_SKIP() << "uid " << unprivilegedUid() << " cannot reach " << dir.str()
                     << "; set TMPDIR to a directory everyone may enter";
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    const std::string seen = runUnprivileged([&] {
        PosixFileSystem files;
        SettingsParts window(files, dir.str());
        window.settings.loadAtStartup();
        window.settings.syncAutostartAtClose();
        window.settings.syncAutostartAtClose();
        std::string out = joined(window.messageTexts());
        out += window.general.autoStart() && window.general.savePosition() &&
                       window.general.trayWhenMinimized()
                   ? "all checked\n"
                   : "not all checked\n";
        return out + joined(window.autostart.calls);
    });
    EXPECT_EQ(seen, lines({kSaveSettingsWriteMessage, kLoadFailedMessage, kSaveSettingsWriteMessage,
                           "all checked", "add KLV - Timer Stopped", "add KLV - Timer Stopped"}));
    EXPECT_FALSE(fs::exists(path()));
}

// Root passes permission bits, but not a file or folder the file system itself keeps
// unchanged.
class ImmutableFile final {
public:
    explicit ImmutableFile(std::string path)
        : m_path(std::move(path)) {
        m_set = std::system(("chattr +i '" + m_path + "' 2>/dev/null").c_str()) == 0;
    }
    ~ImmutableFile() {
        if (m_set) [[maybe_unused]]
            const int ignored = std::system(("chattr -i '" + m_path + "' 2>/dev/null").c_str());
    }
    ImmutableFile(const ImmutableFile&) = delete;
    ImmutableFile& operator=(const ImmutableFile&) = delete;
    bool isSet() const { return m_set; }

private:
    std::string m_path;
    bool m_set = false;
};

TEST_F(ReadOnly, AnImmutableFileRefusesEvenTheSuperuser) {
    writeBytes(path(), kStoredFile);
    const ImmutableFile immutable(path());
    if (!immutable.isSet())
        GTEST_SKIP() << "chattr +i is not available here (needs root and a file system "
                        "with the immutable flag); the unprivileged cases cover refusal";
    EXPECT_EQ(pressEverySaveButton(dir.str()), kEveryButtonRefused);
    EXPECT_EQ(readBytes(path()), kStoredFile);
}

// An installed program's folder refuses new files: settings.ini goes to the user's folder,
// which is made for it, and the first start writes it there without a word.
TEST_F(ReadOnly, AnImmutableProgramFolderSendsTheSettingsToTheUserFolder) {
    const fs::path bin = dir.path() / "bin";
    fs::create_directory(bin);
    const ImmutableFile immutable(bin.string());
    if (!immutable.isSet())
        GTEST_SKIP() << "chattr +i is not available here (needs root and a file system "
                        "with the immutable flag)";
    PosixFolders folders;
    const std::string folder =
        chooseSettingsFolder(folders, {bin.string(), dir.file("config"), {}});
    EXPECT_EQ(folder, dir.file("config") + "/kelvane/");
    EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all);

    PosixFileSystem files;
    SettingsParts window(files, folder);
    window.settings.loadAtStartup();
    EXPECT_THAT(window.messageTexts(), ::testing::IsEmpty());
    EXPECT_THAT(readBytes(folder + "settings.ini"), ::testing::StartsWith("[Settings]"));
    EXPECT_TRUE(fs::is_empty(bin));
}

TEST_F(ReadOnly, AReadOnlyProgramFolderKeepsASettingsFileThatIsThere) {
    if (!unprivilegedReaches())
        GTEST_SKIP() << "uid " << unprivilegedUid() << " cannot reach " << dir.str()
                     << "; set TMPDIR to a directory everyone may enter";
    const fs::path bin = dir.path() / "bin";
    const fs::path config = dir.path() / "config";
    fs::create_directory(bin);
    fs::create_directory(config);
    fs::permissions(config, fs::perms::all);
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::owner_exec |
                               fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(bin, readOnly);
    auto choose = [&] {
        return runUnprivileged([&] {
            PosixFolders folders;
            return chooseSettingsFolder(folders, {bin.string(), config.string(), {}});
        });
    };
    EXPECT_EQ(choose(), config.string() + "/kelvane/");
    fs::permissions(bin, fs::perms::all);
    writeBytes((bin / "settings.ini").string(), kStoredFile);
    fs::permissions(bin, readOnly);
    EXPECT_EQ(choose(), bin.string() + "/");
}

TEST(PosixFolders, MakesEveryMissingParentAndRefusesAFileInTheWay) {
    TempDir dir;
    PosixFolders folders;
    EXPECT_EQ(folders.makeFolder(dir.file("a/b/c")), "");
    EXPECT_TRUE(fs::is_directory(dir.file("a/b/c")));
    EXPECT_EQ(folders.makeFolder(dir.file("a/b/c")), "");
    writeBytes(dir.file("plain"), "x");
    EXPECT_NE(folders.makeFolder(dir.file("plain")), "");
    EXPECT_NE(folders.makeFolder(dir.file("plain/sub")), "");
    EXPECT_FALSE(folders.canCreateFileIn(dir.file("plain")));
    EXPECT_TRUE(folders.canCreateFileIn(dir.file("a/b/c")));
}

} // namespace
} // namespace kelvane::testing
