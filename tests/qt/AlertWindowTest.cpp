#include "AlertWindow.h"

#include "SpokenName.h"
#include "WarningsRig.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QWindow>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kelvane::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class AlertWindowTest : public ::testing::Test, public WarningsRig {
protected:
    AlertWindowTest() {
        mainWindow.setGeometry(200, 150, 480, 264);
        mainWindow.show();
        warnings.setAlertWindow(&form);
        // As the program wires it.
        QObject::connect(&form, &AlertWindow::cancelTimerClicked,
                         [this] { scheduler.cancelTimer(); });
    }

    QWidget mainWindow;
    AlertWindow form{warnings, &mainWindow};
};

// Wayland compositors keep a dialog above its parent ("stays on top" means nothing there); a
// parent hidden in the tray would take the dialog out of sight with it.
TEST_F(AlertWindowTest, IsADialogOfTheMainWindowWhileThatShowsAndStandsAloneOtherwise) {
    form.showOrBringToFront();
    ASSERT_NE(form.windowHandle(), nullptr);
    EXPECT_EQ(form.windowHandle()->transientParent(), mainWindow.windowHandle());
    form.closeWindow();
    mainWindow.hide();
    form.showOrBringToFront();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.windowHandle()->transientParent(), nullptr);
}

TEST_F(AlertWindowTest, IsAHiddenFixedDialogWithoutCloseBoxThatStaysOnTop) {
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(warnings.shownByCountdown(), 0);
    EXPECT_EQ(form.windowTitle(), "Alert !");
    EXPECT_EQ(form.size(), QSize(399, 160));
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    for (Qt::WindowType on :
         {Qt::CustomizeWindowHint, Qt::WindowTitleHint, Qt::WindowStaysOnTopHint})
        EXPECT_TRUE(flags.testFlag(on)) << on;
    for (Qt::WindowType off : {Qt::WindowCloseButtonHint, Qt::WindowSystemMenuHint,
                               Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint})
        EXPECT_FALSE(flags.testFlag(off)) << off;
    EXPECT_FALSE(form.testAttribute(Qt::WA_QuitOnClose));
}

TEST_F(AlertWindowTest, HasThePanelWithPictureAndLinesAboveTheTwoButtons) {
    const QFrame* panel = form.panel();
    EXPECT_EQ(panel->y(), form.rect().top() + 8);
    const auto* picture = panel->findChild<QLabel*>("Image1");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->size(), QSize(33, 33));
    EXPECT_EQ(picture->pixmap().size(), QSize(33, 33));
    EXPECT_EQ(form.hintLine()->text(), "Press CANCEL to abort or IGNORE to to close this window");
    EXPECT_EQ(form.warningLine()->parent(), panel);
    EXPECT_EQ(form.hintLine()->parent(), panel);

    QPushButton* cancel = form.cancelButton();
    QPushButton* ignore = form.ignoreButton();
    EXPECT_EQ(cancel->text(), "CANCEL TIMER");
    EXPECT_EQ(ignore->text(), "IGNORE WARNING");
    EXPECT_EQ(cancel->size(), QSize(105, 33));
    EXPECT_EQ(ignore->size(), QSize(105, 33));
    for (QPushButton* b : {cancel, ignore}) { // the whole text shows
        QStyleOptionButton option;
        option.initFrom(b);
        option.text = b->text();
        const QRect contents =
            b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
        EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()), contents.width());
    }
    EXPECT_LT(cancel->geometry().right(), ignore->x());
    EXPECT_GT(cancel->y(), panel->geometry().bottom());
    EXPECT_TRUE(form.rect().contains(ignore->geometry()));
    EXPECT_TRUE(form.rect().contains(panel->geometry()));

    EXPECT_EQ(form.warningLine()->objectName(), "sec");
    EXPECT_EQ(cancel->objectName(), "ElPopupButton1");
    EXPECT_EQ(ignore->objectName(), "ElPopupButton2");
    EXPECT_EQ(spokenName(form.hintLine()), form.hintLine()->text());
    EXPECT_EQ(cancel->accessibleName(), "CANCEL TIMER");
    EXPECT_EQ(ignore->accessibleName(), "IGNORE WARNING");
}

TEST_F(AlertWindowTest, TheCountdownShowsItCentredOnTheMainWindowAndItsShowingPlays) {
    alerts.setKind(AlertKind::VisualAndAudio);
    alerts.setAudioFile("/snd/alarm.wav");
    runToLeadTime();
    EXPECT_FALSE(form.isVisible());
    ticks(1);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(warnings.shownByCountdown(), 1);
    EXPECT_EQ(form.frameGeometry().center(), mainWindow.frameGeometry().center());
    EXPECT_THAT(soundCalls(), ElementsAre("play \"/snd/alarm.wav\" 0x20001"));
    EXPECT_EQ(form.warningLine()->text(), "Your computer will ShutDown in  19 seconds");
    EXPECT_EQ(spokenName(form.warningLine()), form.warningLine()->text());
    EXPECT_EQ(form.warningLine()->size(), form.warningLine()->sizeHint());
    ticks(1);
    EXPECT_EQ(form.warningLine()->text(), "Your computer will ShutDown in  18 seconds");
    EXPECT_EQ(form.warningLine()->size(), form.warningLine()->sizeHint());
}

TEST_F(AlertWindowTest, AShowingNotByTheCountdownPlaysNothing) {
    alerts.setKind(AlertKind::VisualAndAudio);
    alerts.setAudioFile("/snd/alarm.wav");
    form.show();
    EXPECT_THAT(soundCalls(), IsEmpty());
}

TEST_F(AlertWindowTest, CancelTimerStopsTheCountdownAndHidesTheWindow) {
    runToLeadTime();
    ticks(1);
    QTest::mouseClick(form.cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(scheduler.state().running, 0);
    EXPECT_EQ(scheduler.countdownText(), kTimerStopped);
    EXPECT_THAT(soundCalls(), ElementsAre("stop 0x1"));
}

TEST_F(AlertWindowTest, IgnoreWarningStopsTheSoundAndHidesTheWindowWhileTheCountdownGoesOn) {
    runToLeadTime();
    ticks(1);
    QTest::mouseClick(form.ignoreButton(), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(scheduler.state().running, 1);
    EXPECT_THAT(soundCalls(), ElementsAre("stop 0x1"));
    ticks(19);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(scheduler.countdownText(), "00 : 00 : 00");
}

// With the main window hidden in the tray, the alert is the last window: closing it (the
// window manager's close, or a button) must not end the program.
TEST_F(AlertWindowTest, ClosingItNeverEndsTheProgram) {
    mainWindow.hide();
    QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
    runToLeadTime();
    ticks(1);
    ASSERT_TRUE(form.isVisible());
    EXPECT_TRUE(form.close());
    runToLeadTime();
    ticks(1);
    QTest::mouseClick(form.ignoreButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(lastClosed.count(), 0);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(AlertWindowTest, AShowingWindowIsOnlyBroughtToTheFront) {
    alerts.setKind(AlertKind::VisualAndAudio);
    alerts.setAudioFile("/snd/alarm.wav");
    runToLeadTime();
    ticks(1);
    form.move(10, 10);
    scheduler.cancelCountdown();
    runToLeadTime();
    ticks(1);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.pos(), QPoint(10, 10));
    EXPECT_THAT(soundCalls(), IsEmpty());
}

} // namespace
} // namespace kelvane::testing
