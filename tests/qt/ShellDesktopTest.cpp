#include "CaptionBar.h"
#include "CaptionButton.h"
#include "ImageList.h"
#include "SkinnedFrame.h"
#include "TrayIcon.h"
#include "WindowShell.h"

#include <QApplication>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStyleHints>
#include <QSystemTrayIcon>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <gmock/gmock.h>
#include <memory>

// The shell's parts on a real X server with a window manager and a tray host (the headless
// desktop of scripts/headless-desktop), driven by xdotool as a user's pointer would. Skips
// without a display; the tray cases skip without a tray host.

namespace kelvane::testing {
namespace {

bool xdotool(const QStringList& args) {
    return QProcess::execute(QStringLiteral("xdotool"), args) == 0;
}

QString xprop(WId window, const char* property) {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(window), QString::fromLatin1(property)});
    if (!xprop.waitForFinished(5000))
        return {};
    return QString::fromLocal8Bit(xprop.readAllStandardOutput()).trimmed();
}

QStringList at(QPoint global) {
    return {QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())};
}

// Double-clicks at `global` as xdotool does (two clicks 60 ms apart) and waits up to 5 s for
// `done`. On a loaded machine xdotool may be scheduled late between its clicks, so the pair may
// take longer than a hand's would: the double-click interval is widened meanwhile.
bool doubleClick(QPoint global, const std::function<bool()>& done) {
    QStyleHints* hints = QGuiApplication::styleHints();
    const int interval = hints->mouseDoubleClickInterval();
    hints->setMouseDoubleClickInterval(2000);
    const bool happened =
        xdotool(at(global) + QStringList{"click", "--repeat", "2", "--delay", "60", "1"}) &&
        QTest::qWaitFor(done, 5000);
    hints->setMouseDoubleClickInterval(interval);
    return happened;
}

class ShellOnX : public ::testing::Test {
protected:
    void SetUp() override {
        if (qApp == nullptr || QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X display: run inside scripts/headless-desktop";
        images = std::make_unique<ImageList>();
        popup = std::make_unique<QMenu>();
        window = std::make_unique<QWidget>();
        window->setFixedSize(480, 264);
        frame = new SkinnedFrame(window.get());
        frame->setCaption(QStringLiteral("Kelvane shell test"));
        popup->addAction(QStringLiteral("Start Timer"));
        popup->addAction(QStringLiteral("Exit"));
        tray = std::make_unique<TrayIcon>(*images);
        tray->setIconIndex(12);
        tray->setPopupMenu(popup.get());
        shell = std::make_unique<WindowShell>(*window, *tray);
        shell->attachFrame(*frame);
        QObject::connect(shell.get(), &WindowShell::restoredFromTrayRaised, tray.get(),
                         [this] { tray->setIconVisible(true); });
        shell->state().windowLoaded();
        shell->state().windowCreated();
        window->move(300, 200);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override {
        shell.reset();
        tray.reset();
        window.reset();
        popup.reset();
        images.reset();
    }

    // The embedded icon's place on the screen, once the tray host has stopped moving it;
    // null where no tray host runs.
    QPoint trayIconCentre() {
        if (!QSystemTrayIcon::isSystemTrayAvailable())
            return {};
        QSystemTrayIcon* icon = tray->systemTrayIcon();
        QRect placed;
        const bool settled = QTest::qWaitFor(
            [&] {
                const QRect now = icon->geometry();
                const bool same = !now.isEmpty() && now == placed;
                placed = now;
                if (!same)
                    QTest::qWait(150);
                return same;
            },
            5000);
        return settled ? placed.center() : QPoint();
    }
    void hideToTray() {
        shell->state().sendToTray();
        ASSERT_EQ(shell->state().state(), WindowState::HiddenInTray);
        ASSERT_TRUE(window->isVisible()) << "the hide waits for the fade";
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 5000));
    }

    // Made in SetUp: without an application object no picture or widget can exist.
    std::unique_ptr<ImageList> images;
    std::unique_ptr<QMenu> popup;
    std::unique_ptr<QWidget> window;
    SkinnedFrame* frame = nullptr;
    std::unique_ptr<TrayIcon> tray;
    std::unique_ptr<WindowShell> shell;
};

TEST_F(ShellOnX, ADoubleClickOnTheTrayIconRestoresTheHiddenWindow) {
    if (trayIconCentre().isNull())
        GTEST_SKIP() << "no tray host on this display";
    hideToTray();
    // Where the icon is now, after the hide.
    const QPoint icon = trayIconCentre();
    ASSERT_FALSE(icon.isNull());
    tray->setMinimizeToTray(true);
    ASSERT_TRUE(doubleClick(icon, [&] { return window->isVisible(); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isVisible(); }, 5000));
    EXPECT_EQ(shell->state().state(), WindowState::Shown);
    EXPECT_FALSE(tray->minimizeToTray());
    EXPECT_TRUE(tray->iconVisible());
}

TEST_F(ShellOnX, ASingleClickOnTheTrayIconLeavesTheWindowHidden) {
    const QPoint icon = trayIconCentre();
    if (icon.isNull())
        GTEST_SKIP() << "no tray host on this display";
    hideToTray();
    ASSERT_TRUE(xdotool(at(icon) + QStringList{"click", "1"}));
    // Longer than a double-click takes: nothing is to come of this click.
    QTest::qWait(qApp->doubleClickInterval() + 300);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(shell->state().state(), WindowState::HiddenInTray);
}

TEST_F(ShellOnX, TheRightButtonOpensThePopupMenuAtThePointer) {
    const QPoint icon = trayIconCentre();
    if (icon.isNull())
        GTEST_SKIP() << "no tray host on this display";
    ASSERT_TRUE(xdotool(at(icon) + QStringList{"click", "3"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }, 5000));
    const QRect menu = popup->geometry();
    const QPoint nearest(qBound(menu.left(), icon.x(), menu.right()),
                         qBound(menu.top(), icon.y(), menu.bottom()));
    EXPECT_LE((nearest - icon).manhattanLength(), 40) << "the menu opens at the pointer";
}

TEST_F(ShellOnX, TheMinimiseButtonIconifiesTheWindowAndADoubleClickBringsItBack) {
    tray->setMinimizeToTray(false);
    const QPoint button = frame->captionBar()->minimizeButton()->mapToGlobal(QPoint(5, 5));
    ASSERT_TRUE(xdotool(at(button) + QStringList{"click", "1"}));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return xprop(window->winId(), "WM_STATE").contains(QLatin1String("Iconic")); }, 5000))
        << "the window manager iconifies the frameless window";
    EXPECT_EQ(shell->state().state(), WindowState::Minimised);
    EXPECT_TRUE(window->isMinimized());

    const QPoint icon = trayIconCentre();
    if (icon.isNull())
        GTEST_SKIP() << "no tray host on this display";
    ASSERT_TRUE(doubleClick(icon, [&] {
        return xprop(window->winId(), "WM_STATE").contains(QLatin1String("Normal"));
    }));
    EXPECT_FALSE(window->isMinimized());
    EXPECT_EQ(shell->state().state(), WindowState::Shown);
}

TEST_F(ShellOnX, WithoutATrayHostSendToTrayIconifiesInsteadOfHiding) {
    tray->setAvailabilityProbe([] { return false; });
    shell->state().sendToTray();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return xprop(window->winId(), "WM_STATE").contains(QLatin1String("Iconic")); }, 5000))
        << "still on the taskbar, only minimised";
    EXPECT_TRUE(window->isVisible());
}

TEST_F(ShellOnX, TheFadeOutReachesTheXServerStepByStep) {
    // Qt 6.4 xcb sends a new opacity only with the next X request; the animator's update()
    // per step provides one, so a window manager or compositor sees the fade.
    shell->animator().fadeOutAndHide();
    bool partial = false;
    while (window->isVisible() && !partial) {
        QCoreApplication::processEvents();
        const QString value = xprop(window->winId(), "_NET_WM_WINDOW_OPACITY");
        const qulonglong opacity = value.section(QLatin1Char('='), 1).trimmed().toULongLong();
        partial = opacity > 0 && opacity < 0xffffffffULL;
    }
    EXPECT_TRUE(partial) << "no step between opaque and gone was seen";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 5000));
    EXPECT_DOUBLE_EQ(window->windowOpacity(), 1.0);
}

TEST_F(ShellOnX, ClosingFromTheTrayGrowsTheShapedWindowOutOfItsCentre) {
    if (trayIconCentre().isNull())
        GTEST_SKIP() << "no tray host on this display";
    hideToTray();
    ASSERT_FALSE(shell->closeRequested());
    ASSERT_TRUE(window->isVisible());
    // While it grows, the X server clips the window to a centred part of itself (and each
    // step's shape must reach the server, not wait in the connection's buffer).
    bool clipped = false;
    const QRegularExpression extents(
        QStringLiteral("Window shape extents:\\s+(\\d+)x(\\d+)\\+(\\d+)\\+(\\d+)"));
    while (window->isVisible() && !clipped) {
        QCoreApplication::processEvents();
        QProcess info;
        info.start(
            QStringLiteral("xwininfo"),
            {QStringLiteral("-id"), QString::number(window->winId()), QStringLiteral("-shape")});
        info.waitForFinished(5000);
        const QString out = QString::fromLocal8Bit(info.readAllStandardOutput());
        const auto match = extents.match(out);
        if (!match.hasMatch())
            continue;
        const int width = match.captured(1).toInt();
        clipped = width > 1 && width < window->width();
        if (clipped) {
            EXPECT_NEAR(match.captured(3).toInt(), (window->width() - width) / 2, 1);
            EXPECT_NEAR(match.captured(4).toInt(),
                        (window->height() - match.captured(2).toInt()) / 2, 1);
        }
    }
    EXPECT_TRUE(clipped) << "no partly grown shape was seen";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 5000))
        << "the window closes when it has grown";
    EXPECT_TRUE(shell->closeRequested());
}

TEST_F(ShellOnX, DraggingTheCaptionSnapsTheWindowToTheScreenEdge) {
    const QRect area = window->screen()->availableGeometry();
    const QPoint grip = frame->captionBar()->mapToGlobal(QPoint(150, 8));
    // Drag so that the left edge would land 6 pixels inside the work area.
    const QPoint to(grip.x() - (window->x() - area.x()) + 6, grip.y() + 30);
    ASSERT_TRUE(xdotool(at(grip) + QStringList{"mousedown", "1"} + at(grip + QPoint(-20, 10)) +
                        at(to) + QStringList{"mouseup", "1"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->x() == area.x(); }, 5000))
        << "window at " << window->x() << ", work area from " << area.x();
}

TEST_F(ShellOnX, RollingUpFoldsTheRealWindowToItsCaption) {
    const SkinStyle& style = frame->skinStyle();
    const int folded = style.captionHeight + 2 * style.borderWidth;
    const QPoint button = frame->captionBar()->rollUpButton()->mapToGlobal(QPoint(5, 5));
    ASSERT_TRUE(xdotool(at(button) + QStringList{"click", "1"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->height() == folded; }, 5000));
    EXPECT_THAT(xprop(window->winId(), "WM_NORMAL_HINTS").toStdString(),
                ::testing::HasSubstr("maximum size: 486 by " + std::to_string(folded)));
    ASSERT_TRUE(xdotool(at(button) + QStringList{"click", "1"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->height() == 264 + folded; }, 5000));
}

} // namespace
} // namespace kelvane::testing
