#include "AlertWindow.h"
#include "AlertsPage.h"
#include "FormParts.h"
#include "MainWindow.h"
#include "PageControl.h"
#include "WarningsRig.h"

#include <QApplication>
#include <QEventLoop>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>

// The alert window on a real X server with a window manager (the headless desktop of
// scripts/headless-desktop): what the window manager is told and what it does with it.
// Skips without a display.

namespace kelvane::testing {
namespace {

using ::testing::HasSubstr;

// One property as xprop prints it ("NAME(TYPE) = ..."); `window` 0 is the root window.
QString xprop(WId window, const char* property) {
    QProcess xprop;
    QStringList args;
    if (window == 0)
        args << QStringLiteral("-root");
    else
        args << QStringLiteral("-id") << QString::number(window);
    xprop.start(QStringLiteral("xprop"), args << QString::fromLatin1(property));
    if (!xprop.waitForFinished(5000))
        return {};
    return QString::fromLocal8Bit(xprop.readAllStandardOutput()).trimmed();
}

// The numbers of a property after its "NAME(TYPE)", in order.
QList<qulonglong> numbers(const QString& value) {
    QList<qulonglong> out;
    static const QRegularExpression number(QStringLiteral("0x[0-9a-fA-F]+|\\b\\d+\\b"));
    const QString list = value.mid(value.indexOf(u')') + 1);
    for (auto it = number.globalMatch(list); it.hasNext();)
        out << it.next().captured().toULongLong(nullptr, 0);
    return out;
}

class AlertWindowOnX : public ::testing::Test, public WarningsRig {
protected:
    void SetUp() override {
        if (qApp == nullptr || QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X display: run inside scripts/headless-desktop";
        if (!xprop(0, "_NET_SUPPORTING_WM_CHECK").contains(QLatin1String("window id")))
            GTEST_SKIP() << "needs a window manager (the headless desktop runs openbox)";
        mainWindow = std::make_unique<MainWindow>(formParts.with(scheduler));
        mainWindow->move(300, 200);
        mainWindow->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mainWindow.get()));
        form = std::make_unique<AlertWindow>(warnings, mainWindow.get());
        warnings.setAlertWindow(form.get());
    }

    void TearDown() override {
        warnings.setAlertWindow(nullptr);
        form.reset();
        mainWindow.reset();
    }

    void showByTheCountdown() {
        runToLeadTime();
        ticks(1);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        // The window manager's frame arrives a little after the window maps.
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->frameGeometry().size() != form->size(); }));
    }

    // Runs atspi_drive.py on this program with `steps` while the event loop goes on, so
    // the program answers the accessibility calls. Skips where no accessibility bus is.
    void drive(const QStringList& steps) {
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") ||
            qEnvironmentVariableIsEmpty("QT_LINUX_ACCESSIBILITY_ALWAYS_ON") ||
            QProcess::execute(QStringLiteral("/usr/bin/python3"),
                              {QStringLiteral("-c"), QStringLiteral("import pyatspi")}) != 0)
            GTEST_SKIP() << "needs the AT-SPI bus of the headless desktop and python3-pyatspi";
        QProcess driver;
        driver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        driver.start(
            QStringLiteral("/usr/bin/python3"),
            QStringList{QStringLiteral(KELVANE_ATSPI_DRIVE), QCoreApplication::applicationName()} +
                steps);
        // A plain event loop: it answers each call at once, where qWaitFor sleeps between
        // its rounds.
        QEventLoop loop;
        QObject::connect(&driver, &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        if (driver.state() != QProcess::NotRunning)
            loop.exec();
        ASSERT_EQ(driver.state(), QProcess::NotRunning) << "atspi_drive.py did not finish";
        EXPECT_EQ(driver.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(driver.exitCode(), 0) << driver.readAllStandardOutput().toStdString();
    }

    FormParts formParts;
    std::unique_ptr<MainWindow> mainWindow;
    std::unique_ptr<AlertWindow> form;
};

TEST_F(AlertWindowOnX, TheWindowManagerIsAskedForADialogOfTheMainWindowAboveOthersWithoutClose) {
    showByTheCountdown();
    EXPECT_THAT(xprop(form->winId(), "_NET_WM_WINDOW_TYPE").toStdString(),
                HasSubstr("_NET_WM_WINDOW_TYPE_DIALOG"));
    const QList<qulonglong> transientFor = numbers(xprop(form->winId(), "WM_TRANSIENT_FOR"));
    ASSERT_EQ(transientFor.size(), 1);
    EXPECT_EQ(transientFor[0], mainWindow->winId());
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return xprop(form->winId(), "_NET_WM_STATE").contains(QLatin1String("_NET_WM_STATE_ABOVE"));
    }));
    // Motif hints: functions given (flag 1), neither "all" (1) nor close (0x20) among them.
    const QList<qulonglong> motif = numbers(xprop(form->winId(), "_MOTIF_WM_HINTS"));
    ASSERT_GE(motif.size(), 2);
    EXPECT_TRUE(motif[0] & 0x1);
    EXPECT_FALSE(motif[1] & 0x1);
    EXPECT_FALSE(motif[1] & 0x20);
    EXPECT_THAT(xprop(form->winId(), "_NET_WM_NAME").toStdString(), HasSubstr("= \"Alert !\""));
}

TEST_F(AlertWindowOnX, OpensCentredOnTheMainWindowFramesIncluded) {
    showByTheCountdown();
    const QPoint offset = form->frameGeometry().center() - mainWindow->frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 1)
        << offset.x() << "," << offset.y() << " frame " << form->frameGeometry().width() << "x"
        << form->frameGeometry().height();
    EXPECT_EQ(form->size(), QSize(399, 160));
}

TEST_F(AlertWindowOnX, StaysAboveTheMainWindowWhenTheMainWindowIsActivated) {
    showByTheCountdown();
    mainWindow->raise();
    mainWindow->activateWindow();
    // The alert is the main window's dialog: a window manager may pass the activation on to
    // it (openbox does when the request comes late), which keeps it above as well.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return mainWindow->isActiveWindow() || form->isActiveWindow(); }));
    QTest::qWait(200);
    const QList<qulonglong> stacking = numbers(xprop(0, "_NET_CLIENT_LIST_STACKING"));
    const qsizetype mainAt = stacking.indexOf(mainWindow->winId());
    const qsizetype alertAt = stacking.indexOf(form->winId());
    ASSERT_GE(mainAt, 0);
    ASSERT_GE(alertAt, 0);
    EXPECT_GT(alertAt, mainAt); // bottom to top
}

// As assistive technology would: read the live line and the fixed line, find both
// buttons by their texts and press "IGNORE WARNING".
TEST_F(AlertWindowOnX, AssistiveTechnologyReadsTheWarningAndIgnoresIt) {
    alerts.setKind(AlertKind::VisualAndAudio);
    alerts.setAudioFile("/snd/alarm.wav");
    alerts.setLoopSound(true);
    showByTheCountdown();
    drive({QStringLiteral("find:label:Your computer will ShutDown in  19 seconds"),
           QStringLiteral("find:label:Press CANCEL to abort or IGNORE to to close this window"),
           QStringLiteral("find:push button:CANCEL TIMER"),
           QStringLiteral("press:push button:IGNORE WARNING")});
    if (IsSkipped())
        return;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->isVisible(); }));
    EXPECT_THAT(soundCalls(), ::testing::ElementsAre("play \"/snd/alarm.wav\" 0x9", "stop 0x1"));
    EXPECT_EQ(scheduler.state().running, 1);
}

// The "Alerts" page on the main window, set through its accessible names.
TEST_F(AlertWindowOnX, AssistiveTechnologySetsTheAlertsPage) {
    auto* page = new AlertsPage(alerts, warnings);
    mainWindow->installPage(Page::Alerts, page);
    mainWindow->showPage(Page::Alerts);
    drive({QStringLiteral("press:radio button:Voice"),
           QStringLiteral("value:spin button:Warn me before (seconds):35"),
           QStringLiteral("press:check box:Loop sound (repeat until stoped)"),
           QStringLiteral("find:text:WAV file"), QStringLiteral("find:push button:..."),
           QStringLiteral("press:check box:Warn me before ShutDown")});
    if (IsSkipped())
        return;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !alerts.warningEnabled(); }));
    EXPECT_EQ(alerts.kind(), AlertKind::Voice);
    EXPECT_EQ(alerts.leadTime().value(), 35);
    EXPECT_TRUE(alerts.loopSound());
    EXPECT_FALSE(page->voiceRadio()->isEnabled());
}

} // namespace
} // namespace kelvane::testing
