#include "AboutPage.h"

#include "ImageList.h"
#include "TextFader.h"

#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QToolButton>
#include <gmock/gmock.h>

namespace kelvane::testing {
namespace {

class About : public ::testing::Test {
protected:
    About() {
        page.resize(472, 232);
        page.show();
    }
    // Scrolls the page's bar to its end and returns the position it reached.
    int scrollToEnd() {
        page.scrollBar()->setValue(page.scrollBar()->maximum());
        return page.scrollBar()->value();
    }

    ImageList images;
    AboutPage page{images};
};

TEST_F(About, HasItsControlsWithTheirNamesAndPlaces) {
    EXPECT_EQ(page.emblem()->size(), QSize(33, 33));
    EXPECT_EQ(page.emblem()->pos(), QPoint(8, 8));
    EXPECT_EQ(page.showButton()->text(), "Show");
    EXPECT_EQ(page.showButton()->menu(), page.aboutMenu());
    for (QPlainTextEdit* memo : {page.historyMemo(), page.thanksMemo()}) {
        EXPECT_EQ(memo->geometry(), QRect(88, 48, 313, 169)) << memo->objectName().toStdString();
        EXPECT_TRUE(memo->isReadOnly());
        EXPECT_EQ(memo->font().family(), "Arial");
    }
    EXPECT_EQ(page.historyMemo()->accessibleName(), "Version history");
    EXPECT_EQ(page.thanksMemo()->accessibleName(), "Thanks");
    EXPECT_EQ(page.scrollBar()->accessibleName(), "Scroll the text");
    EXPECT_EQ(page.historyMemo()->objectName(), "history");
    EXPECT_EQ(page.thanksMemo()->objectName(), "thanks");
    EXPECT_EQ(page.fader()->width(), 281);
    EXPECT_GT(page.fader()->y(), page.historyMemo()->geometry().bottom()) << "below the memos";
    EXPECT_LT(page.fader()->geometry().bottom(), page.height()) << "at the bottom";
    EXPECT_FALSE(page.fader()->autoFillBackground()) << "transparent";
}

TEST_F(About, ShowsBothMemosAtFirstWithThanksOnTopAndScrolled) {
    EXPECT_TRUE(page.historyMemo()->isVisible());
    EXPECT_TRUE(page.thanksMemo()->isVisible());
    EXPECT_EQ(page.scrolledMemo(), page.thanksMemo());
    EXPECT_EQ(page.childAt(QPoint(200, 100))->parentWidget(), page.thanksMemo())
        << "the viewport under the point belongs to thanks";
}

TEST_F(About, TheMenuHasThanksToAndHistoryWithTheirPictures) {
    const QList<QAction*> items = page.aboutMenu()->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0], page.thanksItem());
    EXPECT_EQ(items[0]->text(), "Thanks To");
    EXPECT_EQ(items[1], page.historyItem());
    EXPECT_EQ(items[1]->text(), "History");
    EXPECT_EQ(items[0]->icon().pixmap(16).toImage(), images.pixmap(17).toImage());
    EXPECT_EQ(items[1]->icon().pixmap(16).toImage(), images.pixmap(18).toImage());
}

TEST_F(About, HistoryThenThanksToLeavesOnlyThanksVisibleAndScrolledByTheBar) {
    page.historyItem()->trigger();
    EXPECT_FALSE(page.thanksMemo()->isVisible());
    EXPECT_TRUE(page.historyMemo()->isVisible());
    EXPECT_EQ(page.scrolledMemo(), page.historyMemo());

    page.thanksItem()->trigger();
    EXPECT_TRUE(page.thanksMemo()->isVisible());
    EXPECT_FALSE(page.historyMemo()->isVisible());
    EXPECT_EQ(page.scrolledMemo(), page.thanksMemo());

    ASSERT_GT(page.scrollBar()->maximum(), 0) << "thanks is longer than its place";
    const int end = scrollToEnd();
    EXPECT_EQ(page.thanksMemo()->verticalScrollBar()->value(), end);
    EXPECT_EQ(page.historyMemo()->verticalScrollBar()->value(), 0) << "history is not scrolled";
    page.thanksMemo()->verticalScrollBar()->setValue(1); // and the bar follows the memo
    EXPECT_EQ(page.scrollBar()->value(), 1);
}

TEST_F(About, HandingTheBarOverStartsItFromTheTop) {
    page.historyItem()->trigger();
    ASSERT_GT(scrollToEnd(), 0);
    page.thanksItem()->trigger();
    EXPECT_EQ(page.scrollBar()->value(), 0);
    page.historyItem()->trigger();
    EXPECT_EQ(page.scrollBar()->value(), 0);
    EXPECT_EQ(page.historyMemo()->verticalScrollBar()->value(), 0);
    EXPECT_GT(page.scrollBar()->maximum(), page.scrollBar()->minimum());
    scrollToEnd();
    EXPECT_EQ(page.thanksMemo()->verticalScrollBar()->value(), 0)
        << "the bar no longer moves the memo behind";
}

TEST(AboutTexts, HistoryHoldsTitleFeaturesAndVersionsNewestFirst) {
    const QStringList lines = AboutPage::historyText().split(QLatin1Char('\n'));
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines[0], "Kelvane PRO - The way it's ment to be shut down");
    const QRegularExpression rule(QStringLiteral("^_+$"));
    const int features = int(lines.indexOf(QStringLiteral("Features")));
    ASSERT_GT(features, 0);
    EXPECT_TRUE(rule.match(lines[features - 1]).hasMatch());
    EXPECT_TRUE(rule.match(lines[features + 1]).hasMatch());
    int bullets = 0;
    for (const QString& line : lines)
        bullets += line.startsWith(QStringLiteral("* "));
    EXPECT_EQ(bullets, 6);

    QStringList versions;
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1Char('-')))
            versions << line.mid(2);
    }
    EXPECT_EQ(versions,
              QStringList({"0.8", "0.7 build 2", "0.7", "0.6", "0.5", "0.4", "0.3", "0.2", "0.1"}));
    EXPECT_TRUE(lines[lines.size() - 2].contains(QStringLiteral("@example.org")));
    EXPECT_TRUE(rule.match(lines.last()).hasMatch());
}

TEST(AboutTexts, ThanksHoldsTheHeadingSixPeopleAndAContact) {
    const QStringList lines = AboutPage::thanksText().split(QLatin1Char('\n'));
    EXPECT_EQ(lines.value(1), "....::::::::Thanks To::::::::....");
    int people = 0;
    for (const QString& line : lines)
        people += line.startsWith(QStringLiteral("- "));
    EXPECT_EQ(people, 6);
    EXPECT_TRUE(AboutPage::thanksText().contains(QStringLiteral("@example.org")));
}

TEST(AboutTexts, TheFaderCyclesMadeInAnEmptyLineAuthorshipAndAnEmptyLine) {
    const QStringList lines = AboutPage::faderLines();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Made In ")));
    EXPECT_TRUE(lines[1].isEmpty());
    EXPECT_FALSE(lines[2].isEmpty());
    EXPECT_TRUE(lines[3].isEmpty());
}

} // namespace
} // namespace kelvane::testing
