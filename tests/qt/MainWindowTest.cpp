#include "MainWindow.h"

#include "EffectLabel.h"
#include "FormParts.h"
#include "MainTimerPage.h"
#include "PageControl.h"
#include "SchedulerRig.h"
#include "ShutDownSettingsPage.h"
#include "SkinnedFrame.h"
#include "SpinEdit.h"
#include "TrayIcon.h"

#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTest>
#include <gmock/gmock.h>

namespace kelvane::testing {
namespace {

using ::testing::ElementsAre;

class MainWindowTest : public ::testing::Test, public SchedulerRig {
protected:
    MainWindowTest() { runCreationSteps(); }

    QAction* trayItem(const char* name) {
        return form.trayMenu()->findChild<QAction*>(QString::fromLatin1(name));
    }
    QString tabCaptions(const char* controlName) {
        auto* control = form.findChild<PageControl*>(QString::fromLatin1(controlName));
        QStringList captions;
        for (int i = 0; i < control->count(); ++i)
            captions << control->widget(i)->objectName() + QLatin1Char('=') + control->tabText(i);
        return captions.join(QLatin1Char(','));
    }

    FormParts parts;
    MainWindow form{parts.with(scheduler)};
};

TEST_F(MainWindowTest, HasThePageTreeWithItsNamesAndCaptions) {
    EXPECT_EQ(tabCaptions("bsSkinPageControl1"),
              "Main=Main Timer,settingspanel=ShutDown Settings,alerts=Alerts,"
              "bsSkinTabSheet4=Settings,about=About");
    EXPECT_EQ(tabCaptions("pressets"), "ShutSettings=General Settings,"
                                       "sknchanger=K.L.V Skin Changer,when=When");
    EXPECT_EQ(tabCaptions("settingsTAB"), "general=General Settings,fonts=Fonts Settings,"
                                          "systime=System time syncronizer");
    EXPECT_EQ(form.pages()->currentWidget(), form.page(QStringLiteral("Main")));
    EXPECT_EQ(form.windowTitle(), "Kelvane PRO v. 0.8 - K.L.V.");
    EXPECT_EQ(form.skinnedFrame()->clientSize(), QSize(480, 264));
}

TEST_F(MainWindowTest, ShowingAnInnerPageBringsItsOuterPagesForward) {
    form.showPage(Page::Fonts);
    EXPECT_EQ(form.pages()->currentWidget(), form.page(QStringLiteral("bsSkinTabSheet4")));
    EXPECT_TRUE(form.isPageInFront(Page::Fonts));
    EXPECT_FALSE(form.isPageInFront(Page::SystemTime));
    form.showPage(Page::SkinChanger);
    EXPECT_EQ(form.pages()->currentWidget(), form.page(QStringLiteral("settingspanel")));
    EXPECT_TRUE(form.isPageInFront(Page::SkinChanger));
    EXPECT_FALSE(form.isVisible()); // showing a page does not show the window
}

TEST_F(MainWindowTest, TrayStartAndStopDriveTheCountdownAndItsOutputs) {
    form.showPage(Page::ShutSettings);
    trayItem("StartTimer1")->trigger();
    EXPECT_EQ(form.pages()->currentWidget(), form.page(QStringLiteral("Main")));
    QSignalSpy titles(&form, &MainWindow::applicationTitleChanged);
    ticks(1);
    EXPECT_EQ(form.mainTimerPage()->countdownLabel()->text(), "00 : 04 : 59");
    EXPECT_EQ(form.trayIcon()->hint(), "00 : 04 : 59");
    EXPECT_EQ(form.windowTitle(), "Time until ShutDown: 00 : 04 : 59");
    ASSERT_EQ(titles.count(), 1);
    EXPECT_EQ(titles[0][0].toString(), "shutdown: 00 : 04 : 59");

    trayItem("StopTimer1")->trigger();
    EXPECT_EQ(form.mainTimerPage()->countdownLabel()->text(), "<< Timer stopped >>");
    EXPECT_EQ(form.windowTitle(), "Kelvane PRO v.0.8 - K.L.V.");
    EXPECT_EQ(scheduler.state().running, 0);
}

TEST_F(MainWindowTest, TheButtonsAndTheQuickActionMenuReachTheScheduler) {
    auto* start = form.findChild<QPushButton*>(QStringLiteral("ElPopupButton3"));
    auto* cancel = form.findChild<QPushButton*>(QStringLiteral("Cancel"));
    ASSERT_TRUE(start && cancel);
    EXPECT_EQ(start->text(), "Start Timer");
    EXPECT_EQ(cancel->text(), "Cancel Timer");
    QTest::mouseClick(start, Qt::LeftButton);
    EXPECT_EQ(scheduler.state().running, 1);
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_EQ(scheduler.state().running, 0);

    QStringList items;
    for (QAction* action : form.mainTimerPage()->quickActionMenu()->actions()) {
        items << action->text();
        action->trigger();
    }
    EXPECT_EQ(items.join(QLatin1Char(',')), "ShutDown,Reboot,Log Off");
    EXPECT_THAT(power.exits,
                ElementsAre(PowerRequest{PowerAction::ShutDown, false},
                            PowerRequest{PowerAction::Reboot}, PowerRequest{PowerAction::LogOff}));
}

TEST_F(MainWindowTest, RadiosAndSpinEditsShowTheSchedulerBothWays) {
    ShutDownSettingsPage* page = form.shutDownSettingsPage();
    page->actionRadio(PowerAction::LogOff)->click();
    EXPECT_EQ(scheduler.actionWord(), "logoff");
    EXPECT_EQ(form.mainTimerPage()->actionLabel()->text(), "Logoff");
    EXPECT_EQ(page->timeGroup()->title(), "Time before LogOff");

    scheduler.checkAction(PowerAction::Reboot);
    EXPECT_TRUE(page->actionRadio(PowerAction::Reboot)->isChecked());
    EXPECT_FALSE(page->actionRadio(PowerAction::LogOff)->isChecked());

    EXPECT_EQ(page->minutesEdit()->text(), "05");
    page->minutesEdit()->stepUp();
    EXPECT_EQ(page->minutesEdit()->text(), "06");
    EXPECT_EQ(formatCountdown(scheduler.state()), "00 : 06 : 00");
    // No typing into the time fields.
    page->hoursEdit()->setFocus();
    QTest::keyClicks(page->hoursEdit(), "7");
    EXPECT_EQ(page->hoursEdit()->text(), "00");
}

TEST_F(MainWindowTest, TheTimeFieldsCarryTheirNamesForAssistiveTechnology) {
    EXPECT_EQ(form.shutDownSettingsPage()->hoursEdit()->accessibleName(), "Countdown hours");
    EXPECT_EQ(form.shutDownSettingsPage()->minutesEdit()->accessibleName(), "Countdown minutes");
}

} // namespace
} // namespace kelvane::testing
