#include "WindowShell.h"

#include "ImageList.h"
#include "SkinnedFrame.h"
#include "TrayIcon.h"

#include <QCloseEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTimer>
#include <gmock/gmock.h>

namespace kelvane::testing {
namespace {

// A main window whose close event goes through the shell, as the real one's does.
class ClosingWindow final : public QWidget {
public:
    WindowShell* shell = nullptr;
    int closeEvents = 0;

protected:
    void closeEvent(QCloseEvent* event) override {
        ++closeEvents;
        if (shell->closeRequested())
            event->accept();
        else
            event->ignore();
    }
};

// The main window with its frame, tray icon and shell, on a clock the test moves.
class Shell : public ::testing::Test {
protected:
    Shell() {
        window.setFixedSize(480, 264);
        window.shell = &shell;
        tray.setIconIndex(12);
        tray.setPopupMenu(&popup);
        popup.addAction(QStringLiteral("Start Timer"));
        popup.addAction(QStringLiteral("Exit"));
        tray.setAvailabilityProbe([this] { return trayThere; });
        tray.setHostProbe([] { return false; }); // an embedding tray, unless a test says other
        shell.animator().setClock([this] { return now; });
        shell.attachFrame(frame);
        // The frame's OnRestoreFromTray handler of the main window.
        QObject::connect(&shell, &WindowShell::restoredFromTrayRaised, &shell, [this] {
            iconVisibleWhenRaised = tray.iconVisible();
            tray.setIconVisible(true);
        });
        shell.state().windowLoaded();
        shell.state().windowCreated();
        window.show();
    }
    ~Shell() override { window.hide(); }

    void advance(qint64 ms) {
        now += ms;
        shell.animator().step();
    }
    void doubleClickTray() {
        emit tray.systemTrayIcon()->activated(QSystemTrayIcon::Trigger);
        emit tray.systemTrayIcon()->activated(QSystemTrayIcon::DoubleClick);
    }

    qint64 now = 1000;
    bool trayThere = true;
    bool iconVisibleWhenRaised = true;
    ImageList images;
    QMenu popup;
    ClosingWindow window;
    SkinnedFrame frame{&window};
    TrayIcon tray{images};
    WindowShell shell{window, tray};
};

TEST_F(Shell, SendToTrayFadesTheWindowOutOverSixHundredMillisecondsWithoutBlocking) {
    shell.state().sendToTray();
    EXPECT_EQ(shell.animator().running(), WindowAnimator::Kind::FadeOut);
    EXPECT_TRUE(window.isVisible()) << "returns at once; the hide waits for the fade";
    advance(300);
    EXPECT_NEAR(window.windowOpacity(), 0.5, 0.01);
    EXPECT_TRUE(window.isVisible());
    advance(300);
    EXPECT_FALSE(window.isVisible());
    EXPECT_DOUBLE_EQ(window.windowOpacity(), 1.0) << "opaque again for the next show";
    EXPECT_TRUE(tray.iconVisible());
    EXPECT_EQ(shell.state().state(), WindowState::HiddenInTray);
}

TEST_F(Shell, TheEventLoopRunsOnDuringTheFade) {
    bool ticked = false;
    shell.state().sendToTray();
    QTimer::singleShot(0, &window, [&] { ticked = true; });
    QCoreApplication::processEvents();
    EXPECT_TRUE(ticked);
    EXPECT_EQ(shell.animator().running(), WindowAnimator::Kind::FadeOut);
}

TEST_F(Shell, ADoubleClickRestoresInOrderAndTheHandlerShowsTheIconAgain) {
    tray.setMinimizeToTray(true);
    shell.state().sendToTray();
    advance(600);
    ASSERT_FALSE(window.isVisible());

    QSignalSpy raised(&shell, &WindowShell::restoredFromTrayRaised);
    doubleClickTray();
    EXPECT_EQ(raised.count(), 1);
    EXPECT_FALSE(iconVisibleWhenRaised) << "the icon is hidden just before OnRestoreFromTray";
    EXPECT_TRUE(tray.iconVisible());
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(tray.minimizeToTray());
    EXPECT_EQ(shell.state().state(), WindowState::Shown);
}

// Wayland: a client cannot set its window's opacity (Qt warns at each try).
TEST_F(Shell, WhereThePlatformCannotFadeTheWindowHidesAtOnceAndOpacityIsLeftAlone) {
    shell.animator().setFades(false);
    tray.setMinimizeToTray(true);
    QSignalSpy finished(&shell.animator(), &WindowAnimator::finished);
    shell.state().sendToTray();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(shell.animator().running(), WindowAnimator::Kind::None);
    EXPECT_DOUBLE_EQ(window.windowOpacity(), 1.0);
    EXPECT_EQ(shell.state().state(), WindowState::HiddenInTray);
}

TEST_F(Shell, ASingleClickOnAnEmbeddedIconDoesNothing) {
    tray.setHostProbe([] { return false; });
    tray.setMinimizeToTray(true);
    QSignalSpy restore(&tray, &TrayIcon::restoreRequested);
    emit tray.systemTrayIcon()->activated(QSystemTrayIcon::Trigger);
    emit tray.systemTrayIcon()->activated(QSystemTrayIcon::MiddleClick);
    EXPECT_EQ(restore.count(), 0);
    EXPECT_TRUE(tray.minimizeToTray());
}

// StatusNotifier hosts (Plasma, waybar, AppIndicator) send one activation per click.
TEST_F(Shell, OneActivationFromAStatusNotifierHostRestoresTheHiddenWindow) {
    tray.setHostProbe([] { return true; });
    tray.setMinimizeToTray(true);
    shell.state().sendToTray();
    advance(600);
    ASSERT_FALSE(window.isVisible());
    emit tray.systemTrayIcon()->activated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(shell.state().state(), WindowState::Shown);
    emit tray.systemTrayIcon()->activated(QSystemTrayIcon::MiddleClick);
    EXPECT_EQ(shell.state().state(), WindowState::Shown);
}

TEST_F(Shell, TheMinimiseButtonGoesToTheTrayOnlyWhileTheFlagIsSet) {
    tray.setMinimizeToTray(true);
    frame.minimizeAction()->trigger();
    advance(600);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(shell.state().state(), WindowState::HiddenInTray);

    doubleClickTray(); // clears the flag
    frame.minimizeAction()->trigger();
    EXPECT_TRUE(window.isMinimized());
    EXPECT_TRUE(window.isVisible()) << "minimised to the taskbar, not hidden";
    EXPECT_EQ(shell.state().state(), WindowState::Minimised);
}

TEST_F(Shell, WithoutATrayTheWindowMinimisesInsteadOfHiding) {
    trayThere = false;
    shell.state().sendToTray();
    EXPECT_EQ(shell.animator().running(), WindowAnimator::Kind::None);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isMinimized());
    EXPECT_EQ(shell.state().state(), WindowState::Minimised);

    window.showNormal(); // from the taskbar
    EXPECT_EQ(shell.state().state(), WindowState::Shown);
}

TEST_F(Shell, TheSystemMenuOffersTheTrayMenuOnlyWhileNoTrayIsThere) {
    QMenu* systemMenu = frame.systemMenu();
    emit systemMenu->aboutToShow();
    EXPECT_FALSE(shell.trayFallbackAction()->isVisible());

    trayThere = false;
    emit systemMenu->aboutToShow();
    ASSERT_TRUE(shell.trayFallbackAction()->isVisible());
    EXPECT_EQ(shell.trayFallbackAction()->text(), "Tray Menu");
    EXPECT_EQ(shell.trayFallbackAction()->menu()->actions(), popup.actions());
}

TEST_F(Shell, AWindowHiddenInAVanishedTrayComesBackMinimised) {
    shell.state().sendToTray();
    advance(600);
    ASSERT_FALSE(window.isVisible());
    shell.checkTray();
    EXPECT_FALSE(window.isVisible()) << "the tray is still there";
    trayThere = false;
    shell.checkTray();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isMinimized());
    EXPECT_EQ(shell.state().state(), WindowState::Minimised);
}

TEST_F(Shell, ClosingAShownWindowEndsAtOnce) {
    EXPECT_TRUE(window.close());
    EXPECT_EQ(window.closeEvents, 1);
    EXPECT_EQ(shell.animator().running(), WindowAnimator::Kind::None);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(Shell, ClosingFromTheTrayGrowsTheWindowFromItsCentreFirst) {
    shell.state().sendToTray();
    advance(600);
    ASSERT_FALSE(window.isVisible());

    EXPECT_FALSE(window.close()) << "the close waits for the animation";
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(shell.animator().running(), WindowAnimator::Kind::GrowFromCentre);
    advance(175);
    const QRect half = window.mask().boundingRect();
    EXPECT_NEAR(half.width(), window.width() / 2, 1);
    EXPECT_NEAR(half.center().x(), window.rect().center().x(), 1);
    EXPECT_NEAR(half.center().y(), window.rect().center().y(), 1);
    EXPECT_TRUE(shell.isClosing());

    advance(175);
    EXPECT_EQ(window.closeEvents, 2) << "the window closes itself when the growth ends";
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.mask().isEmpty());
}

} // namespace
} // namespace kelvane::testing
