#include "SkinnedFrame.h"

#include "CaptionBar.h"
#include "CaptionButton.h"
#include "RepaintProbe.h"

#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <gmock/gmock.h>
#include <ostream>

namespace kelvane::testing {
namespace {

using ::testing::ElementsAre;

// A window like the main window: a fixed client area of 480 x 264 in the frame.
class SkinnedWindow : public ::testing::Test {
protected:
    SkinnedWindow() {
        window.setFixedSize(480, 264);
        frame = new SkinnedFrame(&window);
        window.move(200, 150);
    }
    ~SkinnedWindow() override { window.hide(); }

    QSize frameSize(bool rolledUp) const {
        const SkinStyle& s = frame->skinStyle();
        const FrameBox size = s.geometry().windowSize(480, 264, rolledUp);
        return QSize(size.width, size.height);
    }
    CaptionBar* caption() const { return frame->captionBar(); }

    QWidget window;
    SkinnedFrame* frame;
};

TEST_F(SkinnedWindow, KeepsTheClientAreaAndDrawsItsOwnFrame) {
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(window.size(), frameSize(false));
    EXPECT_EQ(window.contentsRect().size(), QSize(480, 264));
    EXPECT_EQ(frame->objectName(), "bsBusinessSkinForm1");
}

TEST_F(SkinnedWindow, OffersTheSystemMenuAndNoMaximiseButton) {
    QStringList items;
    for (QAction* action : frame->systemMenu()->actions()) {
        if (!action->isSeparator())
            items << action->text();
    }
    EXPECT_EQ(items, QStringList({"Minimize", "RollUp", "Close"}));
    QStringList buttons;
    for (auto* button : caption()->findChildren<CaptionButton*>())
        buttons << button->accessibleName();
    buttons.sort();
    EXPECT_EQ(buttons, QStringList({"Minimize", "RollUp", "System menu"}));
}

TEST_F(SkinnedWindow, RollsUpToItsCaptionAndBackWithAResizeNotificationEachTime) {
    window.show();
    QSignalSpy resized(frame, &SkinnedFrame::resized);
    QSignalSpy rolled(frame, &SkinnedFrame::rolledUpChanged);

    QTest::mouseClick(caption()->rollUpButton(), Qt::LeftButton);
    EXPECT_TRUE(frame->isRolledUp());
    EXPECT_EQ(window.size(), frameSize(true));
    EXPECT_TRUE(frame->rollUpAction()->isChecked());
    EXPECT_EQ(window.pos(), QPoint(200, 150)) << "folds towards its caption";

    frame->rollUpAction()->trigger(); // the system menu's "RollUp" unfolds it again
    EXPECT_FALSE(frame->isRolledUp());
    EXPECT_EQ(window.size(), frameSize(false));
    EXPECT_EQ(window.contentsRect().size(), QSize(480, 264));
    EXPECT_EQ(rolled.count(), 2);
    EXPECT_EQ(resized.count(), 2);
}

TEST_F(SkinnedWindow, ReportsTheFirstSizingAsAResizeNotification) {
    QSignalSpy resized(frame, &SkinnedFrame::resized);
    window.show();
    EXPECT_GE(resized.count(), 1);
}

TEST_F(SkinnedWindow, ARestyleChangesTheFrameButNotTheClientArea) {
    SkinStyle taller = SkinStyle::builtIn();
    taller.captionHeight = 30;
    taller.borderWidth = 4;
    window.show();
    QSignalSpy resized(frame, &SkinnedFrame::resized);
    frame->setSkinStyle(taller);
    EXPECT_EQ(window.contentsRect().size(), QSize(480, 264));
    EXPECT_EQ(window.size(), QSize(488, 302));
    EXPECT_EQ(caption()->height(), 30);
    EXPECT_EQ(resized.count(), 1);
}

TEST_F(SkinnedWindow, MinimisesThroughWhoeverListensElseByItself) {
    window.show();
    QTest::mouseClick(caption()->minimizeButton(), Qt::LeftButton);
    EXPECT_TRUE(window.isMinimized()) << "nobody listens: the frame minimises the window";

    window.showNormal();
    bool handled = false;
    QObject::connect(frame, &SkinnedFrame::minimizeRequested, [&] { handled = true; });
    frame->minimizeAction()->trigger();
    EXPECT_TRUE(handled);
    EXPECT_FALSE(window.isMinimized());
}

TEST_F(SkinnedWindow, CloseInTheSystemMenuClosesTheWindow) {
    window.show();
    frame->closeAction()->trigger();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(SkinnedWindow, DraggingTheCaptionMovesTheWindowAndSnapsToTheScreenEdge) {
    window.show();
    const QRect area = window.screen()->availableGeometry();
    const QPoint grip(150, caption()->height() / 2);
    QTest::mousePress(caption(), Qt::LeftButton, Qt::NoModifier, grip);
    QTest::mouseMove(caption(), grip + QPoint(-120, 40));
    EXPECT_EQ(window.pos(), QPoint(80, 190));
    // The caption moved with the window, so this point (local to it) is 74 pixels further
    // left on the screen: the window's left edge would come 6 pixels from the screen's edge.
    QTest::mouseMove(caption(), QPoint(grip.x() - 74, grip.y()));
    QTest::mouseRelease(caption(), Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(window.pos().y(), 190);
    EXPECT_EQ(window.pos().x(), area.x());
}

// A countdown in the caption repaints its changed characters, not the whole caption; a text too
// long for the bar is cut short with an ellipsis there, and what changes in it is repainted.
TEST_F(SkinnedWindow, ANewCaptionRepaintsEveryPixelItChangesAndLittleMore) {
    frame->setCaption(QStringLiteral("Time until Shut Down: 01:59:59"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    RepaintProbe regions(caption());
    for (const QString& title :
         {QStringLiteral("Time until Shut Down: 01:59:58"),
          QStringLiteral("Time until Shut Down: 01:59:57"),
          QStringLiteral("Time until Shut Down: 01:59:57 and a great deal more than the caption "
                         "bar between its buttons has room for"),
          QStringLiteral("Kelvane PRO")}) {
        SCOPED_TRACE(title.toStdString());
        QCoreApplication::processEvents();
        const QImage before = caption()->grab().toImage();
        frame->setCaption(title);
        const QImage after = caption()->grab().toImage();
        // grab() paints the whole bar; the repaint the new caption asked for is still due.
        regions.painted = QRegion();
        QTRY_VERIFY_WITH_TIMEOUT(!regions.painted.isEmpty(), 5000);
        const QRegion missed = changedPixels(before, after) - regions.painted;
        EXPECT_TRUE(missed.isEmpty())
            << "a changed pixel not repainted at x " << missed.boundingRect().x();
        if (title.endsWith(QStringLiteral("57"))) {
            EXPECT_LT(regions.painted.boundingRect().width(), caption()->width() / 8)
                << "only the last digit";
        }
    }
}

} // namespace
} // namespace kelvane::testing
