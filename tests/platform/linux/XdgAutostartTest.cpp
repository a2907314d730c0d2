#include "XdgAutostart.h"

#include "TempDir.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

namespace kelvane::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kName = "KLV - Timer Stopped";

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv final {
public:
    ScopedEnv(const char* name, const char* value)
        : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

class XdgEntry : public ::testing::Test {
protected:
    std::string config() const { return dir.file("config"); }
    std::string entry() const { return config() + "/autostart/KLV_-_Timer_Stopped.desktop"; }

    TempDir dir;
    ScopedEnv xdg{"XDG_CONFIG_HOME", config().c_str()};
    ScopedEnv home{"HOME", dir.file("home").c_str()};
    XdgAutostart store;
};

TEST_F(XdgEntry, IsWrittenReplacedAndRemovedForReal) {
    store.add(kName, "/opt/Kelvane PRO/kelvane");
    EXPECT_EQ(readBytes(entry()), "[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Name=KLV - Timer Stopped\n"
                                  "Exec=\"/opt/Kelvane PRO/kelvane\"\n"
                                  "Terminal=false\n"
                                  "X-GNOME-Autostart-enabled=true\n");
    store.add(kName, "/usr/bin/kelvane");
    EXPECT_THAT(readBytes(entry()), ::testing::HasSubstr("\nExec=\"/usr/bin/kelvane\"\n"));
    EXPECT_EQ(
        std::distance(fs::directory_iterator(config() + "/autostart"), fs::directory_iterator()),
        1);
    store.remove(kName);
    EXPECT_FALSE(fs::exists(entry()));
    store.remove(kName);
}

TEST_F(XdgEntry, GoesUnderHomeWithoutAnAbsoluteConfigDirectory) {
    for (const char* value : {static_cast<const char*>(nullptr), "", "relative/config"}) {
        ScopedEnv unset("XDG_CONFIG_HOME", value);
        EXPECT_EQ(XdgAutostart::directory(), dir.file("home") + "/.config/autostart");
        store.add(kName, "/usr/bin/kelvane");
        EXPECT_TRUE(
            fs::exists(dir.file("home") + "/.config/autostart/KLV_-_Timer_Stopped.desktop"));
        store.remove(kName);
    }
}

TEST_F(XdgEntry, WithoutAStoreBothCallsDoNothing) {
    {
        ScopedEnv noConfig("XDG_CONFIG_HOME", nullptr);
        ScopedEnv noHome("HOME", nullptr);
        EXPECT_EQ(XdgAutostart::directory(), "");
        store.add(kName, "/usr/bin/kelvane");
        store.remove(kName);
    }
    // A file where the directory should be: the store cannot be opened either.
    writeBytes(config(), "not a directory");
    store.add(kName, "/usr/bin/kelvane");
    EXPECT_FALSE(fs::exists(entry()));
}

TEST_F(XdgEntry, AnEntryThatCannotBeWrittenThrows) {
    fs::create_directories(entry());
    EXPECT_THROW(store.add(kName, "/usr/bin/kelvane"), std::runtime_error);
    EXPECT_THROW(store.add(kName, "/opt/caf\xE9/kelvane"), std::runtime_error);
}

struct ExecCase {
    const char* name;
    const char* path;
    const char* exec;
};

class ExecLine : public ::testing::TestWithParam<ExecCase> {};

TEST_P(ExecLine, QuotesThePathByTheDesktopEntryRules) {
    const std::string entry = XdgAutostart::desktopEntry(kName, GetParam().path);
    EXPECT_THAT(entry, ::testing::HasSubstr(std::string("\nExec=") + GetParam().exec + "\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ExecLine,
    ::testing::Values(ExecCase{"Plain", "/usr/bin/kelvane", R"("/usr/bin/kelvane")"},
                      ExecCase{"Blanks", "/opt/My Apps/k v", R"("/opt/My Apps/k v")"},
                      ExecCase{"Dollar", "/opt/$HOME/k", R"("/opt/\\$HOME/k")"},
                      ExecCase{"Quote", "/opt/a\"b/k", R"("/opt/a\\"b/k")"},
                      ExecCase{"Backtick", "/opt/a`b/k", R"("/opt/a\\`b/k")"},
                      ExecCase{"Backslash", "/opt/a\\b/k", R"("/opt/a\\\\b/k")"},
                      ExecCase{"Percent", "/opt/100%/k", R"("/opt/100%%/k")"},
                      ExecCase{"Reserved", "/opt/a;b&c|d<e>f~g*h?i#j(k)'l/k",
                               R"("/opt/a;b&c|d<e>f~g*h?i#j(k)'l/k")"},
                      ExecCase{"Newline", "/opt/a\nb/k", R"("/opt/a\nb/k")"},
                      ExecCase{"Tab", "/opt/a\tb/k", R"("/opt/a\tb/k")"},
                      ExecCase{"Utf8", "/opt/caf\xC3\xA9/k", "\"/opt/caf\xC3\xA9/k\""}),
    [](const ::testing::TestParamInfo<ExecCase>& param) { return std::string(param.param.name); });

TEST(XdgFileName, IsSafeForAnyName) {
    EXPECT_EQ(XdgAutostart::fileNameFor("KLV - Timer Stopped"), "KLV_-_Timer_Stopped.desktop");
    EXPECT_EQ(XdgAutostart::fileNameFor("../x/y"), "_.._x_y.desktop");
    EXPECT_EQ(XdgAutostart::fileNameFor(""), "_.desktop");
    EXPECT_EQ(XdgAutostart::fileNameFor("a\nb\xFF"), "a_b_.desktop");
}

// GLib's launcher reads the entry as a desktop session's autostart would, and runs it.
TEST_F(XdgEntry, AReadingLauncherRunsTheProgramAtAPathWithReservedCharacters) {
    if (std::system("command -v gio >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "gio (libglib2.0-bin) is not installed";
    const std::string programDir = dir.file("My Apps $HOME \"q\" `b` \\s");
    fs::create_directories(programDir);
    const std::string program = programDir + "/kelvane";
    const std::string marker = dir.file("ran");
    writeBytes(program, "#!/bin/sh\necho \"$0\" > '" + marker + "'\n");
    fs::permissions(program, fs::perms::owner_all);
    store.add(kName, program);

    ASSERT_EQ(std::system(("gio launch '" + entry() + "' 2>&1").c_str()), 0);
    // The launcher spawns the program and returns; wait for it to have run.
    for (int i = 0; i < 500 && !fs::exists(marker); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::string ran = readBytes(marker);
    EXPECT_EQ(ran, program + "\n");
}

} // namespace
} // namespace kelvane::testing
