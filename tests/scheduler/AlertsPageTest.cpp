#include "AlertsPage.h"

#include "BusinessSkinForm.h"
#include "FormParts.h"
#include "PageControl.h"
#include "SpinEdit.h"
#include "TForm1.h"
#include "WarningsRig.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kelvane::testing {
namespace {

using ::testing::ElementsAre;

class AlertsPageTest : public ::testing::Test, public WarningsRig {
protected:
    AlertsPageTest() {
        page.resize(470, 200);
        page.show();
    }

    QList<QRadioButton*> radios() const {
        return {page.visual(), page.audio(), page.visualandaudio(), page.voice()};
    }

    AlertsPage page{alerts, warnings};
};

TEST_F(AlertsPageTest, ShowsTheDefaultChoicesWithTheirTexts) {
    EXPECT_EQ(page.warn()->title(), "Warn me before ShutDown");
    EXPECT_TRUE(page.warn()->isCheckable());
    EXPECT_TRUE(page.warn()->isChecked());
    EXPECT_EQ(page.visual()->text(), "Visual Alert");
    EXPECT_EQ(page.audio()->text(), "Audio Alert");
    EXPECT_EQ(page.visualandaudio()->text(), "Visual and Audio");
    EXPECT_EQ(page.voice()->text(), "Voice");
    EXPECT_EQ(page.voice()->toolTip(),
              "This action works only on systems that have installed MS SAM !");
    EXPECT_TRUE(page.visual()->isChecked());
    EXPECT_EQ(page.ElPopupButton5()->text(), "Preview");
    EXPECT_EQ(page.prev()->text(), "Preview");
    EXPECT_EQ(page.openfile()->text(), "...");
    EXPECT_EQ(page.loop()->text(), "Loop sound (repeat until stoped)");
    EXPECT_FALSE(page.loop()->isChecked());
    EXPECT_TRUE(page.audiofile()->text().isEmpty());
    EXPECT_EQ(page.sec_warn()->text(), "20");
    EXPECT_EQ(page.ElPopupButton2()->text(), "Save Settings");
    EXPECT_FALSE(page.warn()->isAncestorOf(page.ElPopupButton2()));

    // "Warn me before" [sec_warn] "seconds", in that order on one line.
    QLabel* before = nullptr;
    QLabel* seconds = nullptr;
    for (QLabel* l : page.warn()->findChildren<QLabel*>()) {
        if (l->text() == "Warn me before")
            before = l;
        if (l->text() == "seconds")
            seconds = l;
    }
    ASSERT_TRUE(before && seconds);
    EXPECT_LT(before->geometry().right(), page.sec_warn()->x());
    EXPECT_LT(page.sec_warn()->geometry().right(), seconds->x());
}

TEST_F(AlertsPageTest, EveryControlHasItsVisibleTextAsAccessibleName) {
    for (QAbstractButton* b : page.findChildren<QAbstractButton*>())
        EXPECT_EQ(b->accessibleName(), b->text()) << b->objectName().toStdString();
    for (QLabel* l : page.findChildren<QLabel*>())
        EXPECT_EQ(l->accessibleName(), l->text());
    EXPECT_EQ(page.warn()->accessibleName(), page.warn()->title());
    EXPECT_EQ(page.sec_warn()->accessibleName(), "sec_warn");
    EXPECT_EQ(page.audiofile()->accessibleName(), "audiofile");
    // The two "Preview" buttons differ in what they say they do.
    EXPECT_NE(page.prev()->accessibleDescription(), page.ElPopupButton5()->accessibleDescription());
}

// Installed on the main window's "Alerts" page, every control shows whole and inside.
TEST_F(AlertsPageTest, FitsTheAlertsPageOfTheMainWindow) {
    FormParts formParts;
    TForm1 mainWindow(formParts.with(scheduler));
    auto* installed = new AlertsPage(alerts, warnings);
    mainWindow.installPage(QStringLiteral("alerts"), installed);
    mainWindow.show();
    showPage(mainWindow.page(QStringLiteral("alerts")));
    QWidget* alertsPage = mainWindow.page(QStringLiteral("alerts"));
    EXPECT_EQ(mainWindow.skinForm()->clientSize(), QSize(480, 264));
    EXPECT_LE(installed->minimumSizeHint().width(), alertsPage->width());
    EXPECT_LE(installed->minimumSizeHint().height(), alertsPage->height());
    for (QWidget* w : installed->findChildren<QWidget*>()) {
        if (!w->isVisible())
            continue;
        const QRect inPage(w->mapTo(alertsPage, QPoint(0, 0)), w->size());
        EXPECT_TRUE(alertsPage->rect().contains(inPage)) << w->objectName().toStdString();
        if (auto* b = qobject_cast<QPushButton*>(w)) {
            EXPECT_GT(b->width(), b->fontMetrics().horizontalAdvance(b->text()))
                << b->text().toStdString();
        } else if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)) {
            EXPECT_GE(w->width(), w->sizeHint().width()) << w->objectName().toStdString();
        }
    }
}

TEST_F(AlertsPageTest, UncheckingWarnDisablesEverythingInsideButNotSaveSettings) {
    page.warn()->setChecked(false);
    EXPECT_FALSE(alerts.warn());
    for (QWidget* w : page.warn()->findChildren<QWidget*>())
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(page.ElPopupButton2()->isEnabled());
    alerts.setWarn(true);
    EXPECT_TRUE(page.warn()->isChecked());
    EXPECT_TRUE(page.sec_warn()->isEnabled());
    EXPECT_TRUE(page.voice()->isEnabled());
}

TEST_F(AlertsPageTest, RadiosAndSettingsAgreeBothWays) {
    const AlertKind kinds[] = {AlertKind::Visual, AlertKind::Audio, AlertKind::VisualAndAudio,
                               AlertKind::Voice};
    const auto checked = [&] {
        QList<QRadioButton*> on;
        for (QRadioButton* r : radios())
            if (r->isChecked())
                on << r;
        return on;
    };
    // A click, a check from code and a change of the settings, for each kind.
    for (int i = 3; i >= 0; --i) {
        QTest::mouseClick(radios()[i], Qt::LeftButton);
        EXPECT_EQ(alerts.kind(), kinds[i]);
        EXPECT_EQ(checked(), QList<QRadioButton*>{radios()[i]});
    }
    for (int i = 0; i < 4; ++i) {
        radios()[(i + 1) % 4]->setChecked(true);
        EXPECT_EQ(alerts.kind(), kinds[(i + 1) % 4]);
        alerts.setKind(kinds[i]);
        EXPECT_EQ(checked(), QList<QRadioButton*>{radios()[i]});
    }
}

TEST_F(AlertsPageTest, FileLoopAndLeadTimeAgreeWithTheSettings) {
    QTest::keyClicks(page.audiofile(), "/snd/a.wav");
    EXPECT_EQ(alerts.audiofile(), "/snd/a.wav");
    alerts.setAudiofile("/snd/b.wav");
    EXPECT_EQ(page.audiofile()->text(), "/snd/b.wav");

    QTest::mouseClick(page.loop(), Qt::LeftButton);
    EXPECT_TRUE(alerts.loop());
    alerts.setLoop(false);
    EXPECT_FALSE(page.loop()->isChecked());

    page.sec_warn()->setFocus();
    page.sec_warn()->selectAll();
    QTest::keyClicks(page.sec_warn(), "35");
    EXPECT_EQ(alerts.sec_warn().text(), "35");
    EXPECT_EQ(alerts.sec_warn().value(), 35);
    alerts.sec_warn().setValue(7);
    EXPECT_EQ(page.sec_warn()->text(), "7");
}

TEST_F(AlertsPageTest, TheButtonsRunTheirHandlers) {
    alerts.setAudiofile("/snd/alarm.wav");
    QTest::mouseClick(page.prev(), Qt::LeftButton);
    EXPECT_THAT(soundCalls(), ElementsAre("play \"/snd/alarm.wav\" 0x20001"));

    QTest::mouseClick(page.ElPopupButton5(), Qt::LeftButton);
    EXPECT_THAT(speech.spoken, ElementsAre("Your Computer will Reboot, in 50 seconds"));

    files.answer = "/snd/chosen.wav";
    QTest::mouseClick(page.openfile(), Qt::LeftButton);
    EXPECT_EQ(page.audiofile()->text(), "/snd/chosen.wav");

    QSignalSpy saved(&page, &AlertsPage::saveSettingsClicked);
    QTest::mouseClick(page.ElPopupButton2(), Qt::LeftButton);
    EXPECT_EQ(saved.count(), 1);
}

} // namespace
} // namespace kelvane::testing
