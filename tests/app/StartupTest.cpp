// The main window's creation as the program performs it, over fake ports and a real
// settings file in a temporary directory.

#include "EffectLabel.h"
#include "FakeBackend.h"
#include "Kelvane.h"
#include "MainTimerPage.h"
#include "MainWindow.h"
#include "ShutDownSettingsPage.h"
#include "SpinEdit.h"
#include "TrayIcon.h"

#include <QApplication>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kelvane::testing {
namespace {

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

// The close goes on over the event loop (the close animation); from its first step on no
// tick may act, though the countdown was about to.
TEST_F(Startup, TheCloseStopsTheCountdownBeforeAnythingElse) {
    start();
    Scheduler& scheduler = program->scheduler();
    scheduler.state() = SchedulerState{};
    scheduler.startCountdown(StartFrom::Button);
    form().exitProgram();
    EXPECT_FALSE(scheduler.isTicking());
    backend.fakeTimers().timer(0).fire(); // the tick that would have performed it
    EXPECT_TRUE(backend.fakePower().exits.empty());
    EXPECT_EQ(scheduler.state().running, 0);
}

} // namespace
} // namespace kelvane::testing
