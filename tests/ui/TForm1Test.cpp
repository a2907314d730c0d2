#include "TForm1.h"

#include "AlertSettings.h"
#include "BusinessSkinForm.h"
#include "EffectLabel.h"
#include "FakeMessageBox.h"
#include "FakePowerPort.h"
#include "FakeSoundPort.h"
#include "FormParts.h"
#include "MainTimerPage.h"
#include "PageControl.h"
#include "PowerActions.h"
#include "ShutSettingsPage.h"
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

class MainWindow : public ::testing::Test {
protected:
    MainWindow() {
        ActionWord.clear();
        scheduler.resetFromMinuteAtCreation();
        scheduler.showTimeWithTwoDigits();
        scheduler.alignActionWithCheckedRadio();
    }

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

    FakePowerPort power;
    FakeMessageBox messages;
    FakeSoundPort sound;
    AlertSettings alerts;
    PowerActions actions{power, messages};
    Scheduler scheduler{actions, sound, alerts};
    FormParts parts;
    TForm1 form{parts.with(scheduler)};
};

TEST_F(MainWindow, HasThePageTreeWithItsNamesAndCaptions) {
    EXPECT_EQ(tabCaptions("bsSkinPageControl1"),
              "Main=Main Timer,settingspanel=ShutDown Settings,alerts=Alerts,"
              "bsSkinTabSheet4=Settings,about=About");
    EXPECT_EQ(tabCaptions("pressets"), "ShutSettings=General Settings,"
                                       "sknchanger=K.L.V Skin Changer");
    EXPECT_EQ(tabCaptions("settingsTAB"), "general=General Settings,fonts=Fonts Settings,"
                                          "systime=System time syncronizer");
    EXPECT_EQ(form.pages()->currentWidget(), form.page(QStringLiteral("Main")));
    EXPECT_EQ(form.windowTitle(), "Kelvane PRO v. 0.8 - K.L.V.");
    EXPECT_EQ(form.skinForm()->clientSize(), QSize(480, 264));
}

TEST_F(MainWindow, ShowingAnInnerPageBringsItsOuterPagesForward) {
    showPage(form.page(QStringLiteral("fonts")));
    EXPECT_EQ(form.pages()->currentWidget(), form.page(QStringLiteral("bsSkinTabSheet4")));
    EXPECT_TRUE(isPageInFront(form.page(QStringLiteral("fonts"))));
    EXPECT_FALSE(isPageInFront(form.page(QStringLiteral("systime"))));
    showPage(form.page(QStringLiteral("sknchanger")));
    EXPECT_EQ(form.pages()->currentWidget(), form.page(QStringLiteral("settingspanel")));
    EXPECT_TRUE(isPageInFront(form.page(QStringLiteral("sknchanger"))));
    EXPECT_FALSE(form.isVisible()); // showing a page does not show the window
}

TEST_F(MainWindow, TheTickTimerIsPreciseAndRunsFromCreation) {
    EXPECT_TRUE(form.Timer1().isActive());
    EXPECT_EQ(form.Timer1().interval(), 1000);
    EXPECT_EQ(form.Timer1().timerType(), Qt::PreciseTimer);
}

TEST_F(MainWindow, TrayStartAndStopDriveTheCountdownAndItsOutputs) {
    showPage(form.page(QStringLiteral("ShutSettings")));
    trayItem("StartTimer1")->trigger();
    EXPECT_EQ(form.pages()->currentWidget(), form.page(QStringLiteral("Main")));
    QSignalSpy titles(&form, &TForm1::applicationTitleChanged);
    scheduler.Timer1Timer();
    EXPECT_EQ(form.mainTimerPage()->time()->text(), "00 : 04 : 59");
    EXPECT_EQ(form.trayIcon()->hint(), "00 : 04 : 59");
    EXPECT_EQ(form.windowTitle(), "Time until ShutDown: 00 : 04 : 59");
    ASSERT_EQ(titles.count(), 1);
    EXPECT_EQ(titles[0][0].toString(), "shutdown: 00 : 04 : 59");

    trayItem("StopTimer1")->trigger();
    EXPECT_EQ(form.mainTimerPage()->time()->text(), "<< Timer stopped >>");
    EXPECT_EQ(form.windowTitle(), "Kelvane PRO v.0.8 - K.L.V.");
    EXPECT_EQ(scheduler.state().running, 0);
}

TEST_F(MainWindow, TheButtonsAndTheQuickActionMenuReachTheScheduler) {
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
    for (QAction* action : form.mainTimerPage()->quickaction()->actions()) {
        items << action->text();
        action->trigger();
    }
    EXPECT_EQ(items.join(QLatin1Char(',')), "ShutDown,Reboot,Log Off");
    std::vector<std::uint32_t> flags;
    for (const auto& exit : power.exits)
        flags.push_back(exit.flags);
    EXPECT_THAT(flags, ElementsAre(1u, 2u, 0u));
}

TEST_F(MainWindow, RadiosAndSpinEditsShowTheSchedulerBothWays) {
    ShutSettingsPage* page = form.shutSettingsPage();
    page->radio(PowerAction::LogOff)->click();
    EXPECT_EQ(ActionWord, "logoff");
    EXPECT_EQ(form.mainTimerPage()->act()->text(), "Logoff");
    EXPECT_EQ(page->timegrp()->title(), "Time before LogOff");

    scheduler.checkAction(PowerAction::Reboot);
    EXPECT_TRUE(page->radio(PowerAction::Reboot)->isChecked());
    EXPECT_FALSE(page->radio(PowerAction::LogOff)->isChecked());

    EXPECT_EQ(page->minute()->text(), "05");
    page->minute()->stepUp();
    EXPECT_EQ(page->minute()->text(), "06");
    EXPECT_EQ(countdown_text(scheduler.state()), "00 : 06 : 00");
    // No typing into the time fields.
    page->hour()->setFocus();
    QTest::keyClicks(page->hour(), "7");
    EXPECT_EQ(page->hour()->text(), "00");
}

TEST_F(MainWindow, TheTimeFieldsCarryTheirNamesForAssistiveTechnology) {
    EXPECT_EQ(form.shutSettingsPage()->hour()->accessibleName(), "hour");
    EXPECT_EQ(form.shutSettingsPage()->minute()->accessibleName(), "minute");
}

} // namespace
} // namespace kelvane::testing
