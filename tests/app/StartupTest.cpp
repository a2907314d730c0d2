// The main window's creation as the program performs it, over fake ports and a real
// settings file in a temporary directory.

#include "Backend.h"
#include "EffectLabel.h"
#include "FakeAutostartPort.h"
#include "FakePowerPort.h"
#include "FakeSoundPort.h"
#include "FakeSpeechPort.h"
#include "FakeTickCount.h"
#include "FakeTimerPort.h"
#include "HostLookupPort.h"
#include "Kelvane.h"
#include "MainTimerPage.h"
#include "MainWindow.h"
#include "PosixFileSystem.h"
#include "PosixFolders.h"
#include "ShutDownSettingsPage.h"
#include "SpinEdit.h"
#include "TrayIcon.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

namespace kelvane::testing {
namespace {

class StillClock final : public ClockPort {
public:
    CalendarTime utcNow() override { return {2026, 12, 22, 10, 0, 0, 0}; }
    CalendarTime localNow() override { return {2026, 12, 22, 11, 0, 0, 0}; }
    void setLocalTime(const CalendarTime&, SetDone done) override { done({true, {}}); }
};

class OneAddress final : public HostLookupPort {
public:
    std::optional<std::string> hostName() override { return "kelvane-test"; }
    std::optional<std::vector<std::string>> lookupIPv4(const std::string&) override {
        return std::vector<std::string>{"192.0.2.7"};
    }
};

class FakeBackend final : public Backend {
public:
    PowerPort& power() override { return m_power; }
    SoundPort& sound() override { return m_sound; }
    SpeechPort& speech() override { return m_speech; }
    AutostartPort& autostart() override { return m_autostart; }
    FileSystemPort& files() override { return m_files; }
    FolderPort& folders() override { return m_folders; }
    ClockPort& clock() override { return m_clock; }
    TickCountPort& tickCount() override { return m_ticks; }
    TimerPort& timers() override { return m_timers; }
    HostLookupPort& hosts() override { return m_hosts; }
    RemoteAccessPort* remoteAccess() override { return nullptr; }

private:
    FakePowerPort m_power;
    FakeSoundPort m_sound;
    FakeSpeechPort m_speech;
    FakeAutostartPort m_autostart;
    PosixFileSystem m_files;
    PosixFolders m_folders;
    StillClock m_clock;
    FakeTickCount m_ticks;
    FakeTimerPort m_timers;
    OneAddress m_hosts;
};

class Startup : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        cachedSuspendEntry = nullptr;
    }

    void writeSettings(const char* text) {
        QFile file(dir.filePath(QStringLiteral("settings.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // What main does after the splash: title, main window, alert window.
    void start() {
        program = std::make_unique<Kelvane>(backend, dir.filePath(QStringLiteral("kelvane")));
        program->setApplicationTitle(QStringLiteral("KLV - Timer Stopped"));
        program->createMainWindow();
        program->createAlertWindow();
    }

    MainWindow& form() { return program->mainWindow(); }
    QString actText() { return form().mainTimerPage()->actionLabel()->text(); }

    QTemporaryDir dir;
    FakeBackend backend;
    std::unique_ptr<Kelvane> program;
};

TEST_F(Startup, AFirstStartCreatesTheFileAndShowsTheStoppedShutDown) {
    start();
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("settings.ini"))));
    EXPECT_EQ(actText(), "ShutDown");
    EXPECT_EQ(program->scheduler().actionWord(), "shutdown");
    EXPECT_EQ(form().shutDownSettingsPage()->hoursEdit()->text(), "00");
    EXPECT_EQ(form().shutDownSettingsPage()->minutesEdit()->text(), "05");
    EXPECT_EQ(form().mainTimerPage()->countdownLabel()->text(), "<< Timer stopped >>");
    EXPECT_EQ(form().windowTitle(), "Kelvane PRO v. 0.8 - K.L.V.");
    EXPECT_EQ(form().applicationTitle(), "KLV - Timer Stopped");
    EXPECT_EQ(form().trayIcon()->iconIndex(), 12);
    EXPECT_TRUE(form().trayIcon()->hint().isEmpty());
    EXPECT_TRUE(program->scheduler().isTicking());
    EXPECT_EQ(program->scheduler().state().running, 0);
    EXPECT_EQ(formatCountdown(program->scheduler().state()), "00 : 05 : 00");
    int alertWindows = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("TForm3")) {
            ++alertWindows;
            EXPECT_FALSE(window->isVisible());
        }
    }
    EXPECT_EQ(alertWindows, 1);
}

TEST_F(Startup, ASavedLogOffShowsTheStartUpNameAndChecksItsRadio) {
    writeSettings("[CheckBoxes]\r\nAction=3\r\n[TimeUsed]\r\nHour=0\r\nMinute=3\r\n"
                  "[Font]\r\nEffectType=Shadow\r\nColor=clBlack\r\nNearColor=clBlack\r\n"
                  "FarColor=clBlack\r\nDepth=2\r\n");
    start();
    EXPECT_EQ(actText(), "LogOff");
    EXPECT_EQ(program->scheduler().actionWord(), "logoff");
    EXPECT_TRUE(form().shutDownSettingsPage()->actionRadio(PowerAction::LogOff)->isChecked());
    const SchedulerState& state = program->scheduler().state();
    EXPECT_EQ(state.hoursLeft, 0);
    EXPECT_EQ(state.minutesLeft, 3);
    EXPECT_EQ(state.secondsLeft, 0);
    EXPECT_EQ(form().shutDownSettingsPage()->minutesEdit()->text(), "03");
}

TEST_F(Startup, NothingCountsDownUntilAStartCommand) {
    start();
    for (int i = 0; i < 5; ++i)
        program->scheduler().tick();
    EXPECT_EQ(formatCountdown(program->scheduler().state()), "00 : 05 : 00");
    EXPECT_EQ(form().mainTimerPage()->countdownLabel()->text(), "<< Timer stopped >>");
}

// Installed where the program may not write: the wiring reads XDG_CONFIG_HOME and the first
// start creates settings.ini in the user's folder instead.
TEST_F(Startup, AnInstalledProgramKeepsItsSettingsInTheUserFolder) {
    const QString bin = dir.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    const std::string chattr = "chattr +i '" + bin.toStdString() + "' 2>/dev/null";
    if (std::system(chattr.c_str()) != 0)
        GTEST_SKIP() << "chattr +i is not available here (needs root and ext4 or the like)";
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
    program = std::make_unique<Kelvane>(backend, bin + QStringLiteral("/kelvane"));
    program->createMainWindow();
    qputenv("XDG_CONFIG_HOME", oldConfig);
    [[maybe_unused]] const int undone =
        std::system(("chattr -i '" + bin.toStdString() + "'").c_str());

    const QString expected = dir.filePath(QStringLiteral("config/kelvane/settings.ini"));
    EXPECT_EQ(QString::fromStdString(program->settingsFilePath()), expected);
    EXPECT_TRUE(QFile::exists(expected));
    EXPECT_TRUE(QDir(bin).isEmpty());
}

} // namespace
} // namespace kelvane::testing
