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
        page.bsSkinScrollBar1()->setValue(page.bsSkinScrollBar1()->maximum());
        return page.bsSkinScrollBar1()->value();
    }

    ImageList images;
    AboutPage page{images};
};

TEST_F(About, HasItsControlsWithTheirNamesAndPlaces) {
    EXPECT_EQ(page.Image7()->size(), QSize(33, 33));
    EXPECT_EQ(page.Image7()->pos(), QPoint(8, 8));
    EXPECT_EQ(page.bsSkinMenuButton1()->text(), "Show");
    EXPECT_EQ(page.bsSkinMenuButton1()->menu(), page.AboutMenu());
    for (QPlainTextEdit* memo : {page.history(), page.thanks()}) {
        EXPECT_EQ(memo->geometry(), QRect(88, 48, 313, 169)) << memo->objectName().toStdString();
        EXPECT_TRUE(memo->isReadOnly());
        EXPECT_EQ(memo->font().family(), "Arial");
        EXPECT_EQ(memo->accessibleName(), memo->objectName());
    }
    EXPECT_EQ(page.history()->objectName(), "history");
    EXPECT_EQ(page.thanks()->objectName(), "thanks");
    EXPECT_EQ(page.TextFader3()->width(), 281);
    EXPECT_GT(page.TextFader3()->y(), page.history()->geometry().bottom()) << "below the memos";
    EXPECT_LT(page.TextFader3()->geometry().bottom(), page.height()) << "at the bottom";
    EXPECT_FALSE(page.TextFader3()->autoFillBackground()) << "transparent";
}

TEST_F(About, ShowsBothMemosAtFirstWithThanksOnTopAndScrolled) {
    EXPECT_TRUE(page.history()->isVisible());
    EXPECT_TRUE(page.thanks()->isVisible());
    EXPECT_EQ(page.scrolledMemo(), page.thanks());
    EXPECT_EQ(page.childAt(QPoint(200, 100))->parentWidget(), page.thanks())
        << "the viewport under the point belongs to thanks";
}

TEST_F(About, TheMenuHasThanksToAndHistoryWithTheirPictures) {
    const QList<QAction*> items = page.AboutMenu()->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0], page.hanksTo1());
    EXPECT_EQ(items[0]->text(), "Thanks To");
    EXPECT_EQ(items[1], page.History1());
    EXPECT_EQ(items[1]->text(), "History");
    EXPECT_EQ(items[0]->icon().pixmap(16).toImage(), images.pixmap(17).toImage());
    EXPECT_EQ(items[1]->icon().pixmap(16).toImage(), images.pixmap(18).toImage());
}

TEST_F(About, HistoryThenThanksToLeavesOnlyThanksVisibleAndScrolledByTheBar) {
    page.History1()->trigger();
    EXPECT_FALSE(page.thanks()->isVisible());
    EXPECT_TRUE(page.history()->isVisible());
    EXPECT_EQ(page.scrolledMemo(), page.history());

    page.hanksTo1()->trigger();
    EXPECT_TRUE(page.thanks()->isVisible());
    EXPECT_FALSE(page.history()->isVisible());
    EXPECT_EQ(page.scrolledMemo(), page.thanks());

    ASSERT_GT(page.bsSkinScrollBar1()->maximum(), 0) << "thanks is longer than its place";
    const int end = scrollToEnd();
    EXPECT_EQ(page.thanks()->verticalScrollBar()->value(), end);
    EXPECT_EQ(page.history()->verticalScrollBar()->value(), 0) << "history is not scrolled";
    page.thanks()->verticalScrollBar()->setValue(1); // and the bar follows the memo
    EXPECT_EQ(page.bsSkinScrollBar1()->value(), 1);
}

TEST_F(About, HandingTheBarOverStartsItFromTheTop) {
    page.History1()->trigger();
    ASSERT_GT(scrollToEnd(), 0);
    page.hanksTo1()->trigger();
    EXPECT_EQ(page.bsSkinScrollBar1()->value(), 0);
    page.History1()->trigger();
    EXPECT_EQ(page.bsSkinScrollBar1()->value(), 0);
    EXPECT_EQ(page.history()->verticalScrollBar()->value(), 0);
    EXPECT_GT(page.bsSkinScrollBar1()->maximum(), page.bsSkinScrollBar1()->minimum());
    scrollToEnd();
    EXPECT_EQ(page.thanks()->verticalScrollBar()->value(), 0)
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
