#include "AlertsPage.h"

#include "FormParts.h"
#include "MainWindow.h"
#include "PageControl.h"
#include "SkinnedFrame.h"
#include "SpinEdit.h"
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
        return {page.visualRadio(), page.audioRadio(), page.visualAndAudioRadio(),
                page.voiceRadio()};
    }

    AlertsPage page{alerts, warnings};
};

TEST_F(AlertsPageTest, ShowsTheDefaultChoicesWithTheirTexts) {
    EXPECT_EQ(page.warningGroup()->title(), "Warn me before ShutDown");
    EXPECT_TRUE(page.warningGroup()->isCheckable());
    EXPECT_TRUE(page.warningGroup()->isChecked());
    EXPECT_EQ(page.visualRadio()->text(), "Visual Alert");
    EXPECT_EQ(page.audioRadio()->text(), "Audio Alert");
    EXPECT_EQ(page.visualAndAudioRadio()->text(), "Visual and Audio");
    EXPECT_EQ(page.voiceRadio()->text(), "Voice");
    EXPECT_EQ(page.voiceRadio()->toolTip(),
              "This action works only on systems that have installed MS SAM !");
    EXPECT_TRUE(page.visualRadio()->isChecked());
    EXPECT_EQ(page.voicePreviewButton()->text(), "Preview");
    EXPECT_EQ(page.soundPreviewButton()->text(), "Preview");
    EXPECT_EQ(page.browseButton()->text(), "...");
    EXPECT_EQ(page.loopBox()->text(), "Loop sound (repeat until stoped)");
    EXPECT_FALSE(page.loopBox()->isChecked());
    EXPECT_TRUE(page.audioFileEdit()->text().isEmpty());
    EXPECT_EQ(page.leadTimeEdit()->text(), "20");
    EXPECT_EQ(page.saveButton()->text(), "Save Settings");
    EXPECT_FALSE(page.warningGroup()->isAncestorOf(page.saveButton()));

    // "Warn me before" [lead time] "seconds", in that order on one line.
    QLabel* before = nullptr;
    QLabel* seconds = nullptr;
    for (QLabel* l : page.warningGroup()->findChildren<QLabel*>()) {
        if (l->text() == "Warn me before")
            before = l;
        if (l->text() == "seconds")
            seconds = l;
    }
    ASSERT_TRUE(before && seconds);
    EXPECT_LT(before->geometry().right(), page.leadTimeEdit()->x());
    EXPECT_LT(page.leadTimeEdit()->geometry().right(), seconds->x());
}

TEST_F(AlertsPageTest, EveryControlHasItsVisibleTextAsAccessibleName) {
    for (QAbstractButton* b : page.findChildren<QAbstractButton*>())
        EXPECT_EQ(b->accessibleName(), b->text()) << b->objectName().toStdString();
    for (QLabel* l : page.findChildren<QLabel*>())
        EXPECT_EQ(l->accessibleName(), l->text());
    EXPECT_EQ(page.warningGroup()->accessibleName(), page.warningGroup()->title());
    EXPECT_EQ(page.leadTimeEdit()->accessibleName(), "Warn me before (seconds)");
    EXPECT_EQ(page.audioFileEdit()->accessibleName(), "WAV file");
    // The two "Preview" buttons differ in what they say they do.
    EXPECT_NE(page.soundPreviewButton()->accessibleDescription(),
              page.voicePreviewButton()->accessibleDescription());
}

// Installed on the main window's "Alerts" page, every control shows whole and inside.
TEST_F(AlertsPageTest, FitsTheAlertsPageOfTheMainWindow) {
    FormParts formParts;
    MainWindow mainWindow(formParts.with(scheduler));
    auto* installed = new AlertsPage(alerts, warnings);
    mainWindow.installPage(Page::Alerts, installed);
    mainWindow.show();
    mainWindow.showPage(Page::Alerts);
    QWidget* alertsPage = mainWindow.page(QStringLiteral("alerts"));
    EXPECT_EQ(mainWindow.skinnedFrame()->clientSize(), QSize(480, 264));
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
    page.warningGroup()->setChecked(false);
    EXPECT_FALSE(alerts.warningEnabled());
    for (QWidget* w : page.warningGroup()->findChildren<QWidget*>())
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(page.saveButton()->isEnabled());
    alerts.setWarningEnabled(true);
    EXPECT_TRUE(page.warningGroup()->isChecked());
    EXPECT_TRUE(page.leadTimeEdit()->isEnabled());
    EXPECT_TRUE(page.voiceRadio()->isEnabled());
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
    QTest::keyClicks(page.audioFileEdit(), "/snd/a.wav");
    EXPECT_EQ(alerts.audioFile(), "/snd/a.wav");
    alerts.setAudioFile("/snd/b.wav");
    EXPECT_EQ(page.audioFileEdit()->text(), "/snd/b.wav");

    QTest::mouseClick(page.loopBox(), Qt::LeftButton);
    EXPECT_TRUE(alerts.loopSound());
    alerts.setLoopSound(false);
    EXPECT_FALSE(page.loopBox()->isChecked());

    page.leadTimeEdit()->setFocus();
    page.leadTimeEdit()->selectAll();
    QTest::keyClicks(page.leadTimeEdit(), "35");
    EXPECT_EQ(alerts.leadTime().text(), "35");
    EXPECT_EQ(alerts.leadTime().value(), 35);
    alerts.leadTime().setValue(7);
    EXPECT_EQ(page.leadTimeEdit()->text(), "7");
}

TEST_F(AlertsPageTest, TheButtonsRunTheirHandlers) {
    alerts.setAudioFile("/snd/alarm.wav");
    QTest::mouseClick(page.soundPreviewButton(), Qt::LeftButton);
    EXPECT_THAT(soundCalls(), ElementsAre("play \"/snd/alarm.wav\" 0x20001"));

    QTest::mouseClick(page.voicePreviewButton(), Qt::LeftButton);
    EXPECT_THAT(speech.spoken, ElementsAre("Your Computer will Reboot, in 50 seconds"));

    files.answer = "/snd/chosen.wav";
    QTest::mouseClick(page.browseButton(), Qt::LeftButton);
    EXPECT_EQ(page.audioFileEdit()->text(), "/snd/chosen.wav");

    QSignalSpy saved(&page, &AlertsPage::saveSettingsClicked);
    QTest::mouseClick(page.saveButton(), Qt::LeftButton);
    EXPECT_EQ(saved.count(), 1);
}

} // namespace
} // namespace kelvane::testing
