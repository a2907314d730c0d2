// The main window's creation as the program performs it, over fake ports and a real
// settings file in a temporary directory.

#include "AlertWindow.h"
#include "EffectLabel.h"
#include "FakeBackend.h"
#include "FontsSettingsPage.h"
#include "MainTimerPage.h"
#include "MainWindow.h"
#include "OnlineDetector.h"
#include "PosixFileSystem.h"
#include "PosixFolders.h"
#include "Program.h"
#include "QtFrontEnd.h"
#include "ShutDownSettingsPage.h"
#include "SkinChangerPage.h"
#include "SkinFileList.h"
#include "SkinnedFrame.h"
#include "SpinEdit.h"
#include "TrayIcon.h"
#include "WhenPage.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ostream>
#include <stdexcept>

namespace kelvane::testing {
namespace {

class Startup : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    void writeSettings(const char* text) {
        QFile file(dir.filePath(QStringLiteral("settings.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // What main does after the splash: title, main window, alert window.
    void start() {
        frontEnd = std::make_unique<QtFrontEnd>();
        program = std::make_unique<Program>(backend, *frontEnd,
                                            dir.filePath(QStringLiteral("kelvane")).toStdString());
        program->setApplicationTitle("KLV - Timer Stopped");
        program->createMainWindow();
        program->createAlertWindow();
    }

    MainWindow& form() { return frontEnd->mainWindow(); }
    QString actText() { return form().mainTimerPage()->actionLabel()->text(); }
    QByteArray settingsBytes() {
        QFile file(dir.filePath(QStringLiteral("settings.ini")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    FakeBackend backend;
    std::unique_ptr<QtFrontEnd> frontEnd;
    std::unique_ptr<Program> program;
};

TEST_F(Startup, AFirstStartCreatesTheFileAndShowsTheStoppedShutDown) {
    start();
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("settings.ini"))));
    EXPECT_EQ(actText(), "ShutDown");
    EXPECT_EQ(program->scheduler().actionWord(), "shutdown");
    EXPECT_EQ(form().shutDownSettingsPage()->hoursEdit()->text(), "00");
    EXPECT_EQ(form().shutDownSettingsPage()->minutesEdit()->text(), "05");
    EXPECT_EQ(form().mainTimerPage()->countdownLabel()->text(), "<< Timer stopped >>");
    EXPECT_EQ(form().windowTitle(), "Kelvane PRO v. 0.8 - K.L.V.");
    EXPECT_EQ(form().applicationTitle(), "KLV - Timer Stopped");
    EXPECT_EQ(form().trayIcon()->iconIndex(), 12);
    EXPECT_TRUE(form().trayIcon()->hint().isEmpty());
    EXPECT_TRUE(program->scheduler().isTicking());
    EXPECT_EQ(program->scheduler().state().running, 0);
    EXPECT_EQ(formatCountdown(program->scheduler().state()), "00 : 05 : 00");
    int alertWindows = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("TForm3")) {
            ++alertWindows;
            EXPECT_FALSE(window->isVisible());
        }
    }
    EXPECT_EQ(alertWindows, 1);
}

TEST_F(Startup, ASavedLogOffShowsTheStartUpNameAndChecksItsRadio) {
    writeSettings("[CheckBoxes]\r\nAction=3\r\n[TimeUsed]\r\nHour=0\r\nMinute=3\r\n"
                  "[Font]\r\nEffectType=Shadow\r\nColor=clBlack\r\nNearColor=clBlack\r\n"
                  "FarColor=clBlack\r\nDepth=2\r\n");
    start();
    EXPECT_EQ(actText(), "LogOff");
    EXPECT_EQ(program->scheduler().actionWord(), "logoff");
    EXPECT_TRUE(form().shutDownSettingsPage()->actionRadio(PowerAction::LogOff)->isChecked());
    const SchedulerState& state = program->scheduler().state();
    EXPECT_EQ(state.hoursLeft, 0);
    EXPECT_EQ(state.minutesLeft, 3);
    EXPECT_EQ(state.secondsLeft, 0);
    EXPECT_EQ(form().shutDownSettingsPage()->minutesEdit()->text(), "03");
}

TEST_F(Startup, TheSavedLookReachesEveryLabelAndTheExampleTakesThePageColours) {
    writeSettings("[TimeUsed]\r\nHour=0\r\nMinute=5\r\n"
                  "[Font]\r\nEffectType=Extrude\r\nColor=clRed\r\nNearColor=clYellow\r\n"
                  "FarColor=clMaroon\r\nDepth=5\r\n");
    start();
    for (const EffectLabel* label :
         {form().mainTimerPage()->actionLabel(), form().mainTimerPage()->countdownLabel()}) {
        EXPECT_EQ(label->effect(), EffectType::Extrude);
        EXPECT_EQ(label->fontColor(), 0x0000FFu);
        EXPECT_EQ(label->farColor(), 0x000080u);
        EXPECT_EQ(label->depth(), 5);
    }
    const auto* fonts = form().findChild<FontsSettingsPage*>();
    ASSERT_NE(fonts, nullptr);
    ASSERT_EQ(fonts->parentWidget(), form().page(QStringLiteral("fonts")));
    const EffectLabel* example = fonts->exampleLabel();
    EXPECT_EQ(example->effect(), EffectType::Extrude);
    EXPECT_EQ(example->depth(), 5);
    EXPECT_EQ(example->fontColor(), 0x000000u);
    EXPECT_EQ(example->nearColor(), 0x000000u);
    EXPECT_EQ(example->farColor(), 0xFFFFFFu);
}

TEST_F(Startup, NothingCountsDownUntilAStartCommand) {
    start();
    for (int i = 0; i < 5; ++i)
        program->scheduler().tick();
    EXPECT_EQ(formatCountdown(program->scheduler().state()), "00 : 05 : 00");
    EXPECT_EQ(form().mainTimerPage()->countdownLabel()->text(), "<< Timer stopped >>");
}

TEST_F(Startup, AFailureInTheDetectorsTestIsShownOneBoxAtATime) {
    start();
    backend.addresses().failing = true;
    OnlineDetector& detector = program->detector();
    std::vector<QString> shown;
    int boxes = 0;
    int phase = 0;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        if (phase == 0) {
            shown.push_back(box->objectName() + QLatin1String(": ") + box->text());
            // The detector polls on behind the box and fails again.
            detector.tick();
            phase = 1;
        } else if (phase == 1 && !detector.isTesting()) {
            boxes = 0;
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* open = qobject_cast<QMessageBox*>(window);
                if (open != nullptr && open->isVisible() &&
                    open->objectName() == QLatin1String("ExceptionMessage")) {
                    ++boxes;
                    open->done(QMessageBox::Ok);
                }
            }
            phase = 2;
        }
    });
    watcher.start(10);
    detector.tick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return phase == 2; }, 10000));
    EXPECT_EQ(shown, std::vector<QString>{QStringLiteral("ExceptionMessage: resolver exploded")});
    EXPECT_EQ(boxes, 1);

    // Closed, the next failure is shown again.
    phase = 0;
    detector.tick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return phase == 2; }, 10000));
    EXPECT_EQ(shown.size(), 2u);
}

// A whole settings file that loads without a message, with `skin` as the saved skin.
QByteArray settingsWithSkin(const QString& skin) {
    const QString folder = skin.isEmpty() ? QStringLiteral("/somewhere/")
                                          : skin.left(skin.lastIndexOf(QLatin1Char('/')) + 1);
    return QStringLiteral("[Settings]\r\nAlert=visual\r\nWarnBefore=20\r\n"
                          "CompressedSkin=%1\r\nCompressedSkinDir=%2\r\n"
                          "[CheckBoxes]\r\nWarnMe=1\r\nAutoStart=0\r\nSavePos=0\r\n"
                          "TrayWhenMinimized=0\r\nTimeUsed=1\r\n"
                          "[TimeUsed]\r\nHour=0\r\nMinute=5\r\n"
                          "[Font]\r\nEffectType=Shadow\r\nColor=clBlack\r\nNearColor=clBlack\r\n"
                          "FarColor=clBlack\r\nDepth=2\r\n")
        .arg(skin, folder)
        .toUtf8();
}

QString shippedSkin(const QString& name) {
    return QStringLiteral(KELVANE_SKIN_DIR "/") + name + QStringLiteral(".bskn");
}

// Makes `path` the working directory while it lives.
class WorkingDirectory final {
public:
    explicit WorkingDirectory(const QString& path)
        : m_previous(QDir::currentPath()) {
        QDir::setCurrent(path);
    }
    ~WorkingDirectory() { QDir::setCurrent(m_previous); }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    QString m_previous;
};

// Runs `inside` with the modal box once it is open, then closes it.
void whenBoxOpens(std::function<void(QMessageBox&)> inside) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, inside] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            inside(*box);
            box->button(QMessageBox::Ok)->click();
        }
    });
    poll->start(0);
}

TEST_F(Startup, TheSavedSkinIsInUseBeforeTheWindowShowsAndTheListIsTheWorkingDirectorys) {
    QTemporaryDir skins;
    QTemporaryDir workingDir;
    ASSERT_TRUE(QFile::copy(shippedSkin("Midnight"), skins.filePath("Midnight.bskn")));
    ASSERT_TRUE(QFile::copy(shippedSkin("Sandstone"), workingDir.filePath("Sandstone.bskn")));
    writeSettings(settingsWithSkin(skins.filePath("Midnight.bskn")).constData());
    {
        WorkingDirectory here(workingDir.path());
        start();
    }
    EXPECT_FALSE(form().isVisible());
    EXPECT_EQ(frontEnd->skinEngine().current().name, "Midnight");
    EXPECT_EQ(form().skinnedFrame()->skinStyle().captionHeight, 24);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(0x1e, 0x23, 0x2b));
    EXPECT_THAT(frontEnd->alertWindow()->styleSheet().toStdString(),
                ::testing::HasSubstr("#Panel1 { background: #262d38;"));
    auto* list = form().findChild<SkinFileList*>(QStringLiteral("filelistbox"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->folder(), workingDir.path());
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), "Sandstone.bskn");
}

struct UnloadableSkin {
    const char* name;
    std::function<QString(const QTemporaryDir&)> path;
};

void PrintTo(const UnloadableSkin& c, std::ostream* os) {
    *os << c.name;
}

class StartupWithUnloadableSkin : public Startup,
                                  public ::testing::WithParamInterface<UnloadableSkin> {};

TEST_P(StartupWithUnloadableSkin, KeepsTheBuiltInSkinAndEverySetting) {
    const QByteArray stored = settingsWithSkin(GetParam().path(dir));
    writeSettings(stored.constData());
    start();
    EXPECT_EQ(frontEnd->skinEngine().current().name, "Derode");
    EXPECT_EQ(form().skinnedFrame()->skinStyle().captionHeight, 22);
    EXPECT_EQ(settingsBytes(), stored);
}

QString fileHolding(const QTemporaryDir& dir, const QByteArray& bytes) {
    const QString path = dir.filePath(QStringLiteral("saved.bskn"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

INSTANTIATE_TEST_SUITE_P(
    Table, StartupWithUnloadableSkin,
    ::testing::Values(
        UnloadableSkin{"Missing", [](const QTemporaryDir& d) { return d.filePath("gone.bskn"); }},
        UnloadableSkin{"NoSkin",
                       [](const QTemporaryDir& d) { return fileHolding(d, "no skin at all"); }},
        UnloadableSkin{"CutShort",
                       [](const QTemporaryDir& d) {
                           QFile shipped(shippedSkin("Midnight"));
                           shipped.open(QIODevice::ReadOnly);
                           return fileHolding(d, shipped.readAll().chopped(10));
                       }},
        UnloadableSkin{"EmptyName", [](const QTemporaryDir&) { return QString(); }}),
    [](const ::testing::TestParamInfo<UnloadableSkin>& c) { return c.param.name; });

// The page and the program share the chosen trigger: the saved one shows when the page comes to
// the front, and what is picked there is what Start Timer waits for and Save All Settings
// writes.
TEST_F(Startup, TheWhenPageShowsTheSavedTriggerAndItsChoiceIsTheProgramsOwn) {
    writeSettings(
        (settingsWithSkin(QString()) + "[When]\r\nTrigger=idle\r\nIdleMinutes=45\r\n").constData());
    start();
    auto* when = form().findChild<WhenPage*>();
    ASSERT_NE(when, nullptr);
    EXPECT_EQ(when->parentWidget(), form().page(Page::When));
    form().showPage(Page::When);
    EXPECT_TRUE(when->kindRadio(TriggerKind::WhenAway)->isChecked());
    EXPECT_EQ(when->awayEdit()->text(), "45");

    when->kindRadio(TriggerKind::AtClockTime)->click();
    when->clockHourEdit()->setValue(6);
    EXPECT_EQ(program->triggers().chosen().kind, TriggerKind::AtClockTime);
    form().findChild<QPushButton*>(QStringLiteral("SaveBut"))->click();
    EXPECT_THAT(settingsBytes().toStdString(), ::testing::HasSubstr("Trigger=clock"));
    EXPECT_THAT(settingsBytes().toStdString(), ::testing::HasSubstr("ClockHour=6"));
    form().findChild<QPushButton*>(QStringLiteral("ElPopupButton3"))->click();
    EXPECT_TRUE(program->triggers().isWaiting());
}

TEST_F(Startup, SkinnedMessageBoxesTakeTheSkin) {
    writeSettings(settingsWithSkin(shippedSkin("Sandstone")).constData());
    start();
    auto* page = form().findChild<SkinChangerPage*>();
    ASSERT_NE(page, nullptr);
    QString caption, font, name;
    whenBoxOpens([&](QMessageBox& box) {
        caption = box.windowTitle();
        font = box.font().family();
        name = box.objectName();
    });
    page->selectButton()->click(); // nothing selected
    EXPECT_EQ(caption, "Error");
    EXPECT_EQ(name, "MessageD");
    EXPECT_EQ(font, "DejaVu Serif");
}

TEST_F(Startup, GeneralInformationShowsAnUptimePastThe32BitCountInAnInformationBox) {
    start();
    backend.ticks().ticks = 4294967296u; // one millisecond past 2^32 - 1
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    whenBoxOpens([&](QMessageBox& box) {
        caption = box.windowTitle();
        text = box.text();
        icon = box.icon();
    });
    form().trayMenu()->findChild<QAction*>(QStringLiteral("ShowSystemInformation1"))->trigger();
    EXPECT_EQ(caption, "Information");
    EXPECT_EQ(icon, QMessageBox::Information);
    EXPECT_EQ(text, "Uptime: 49 Days 17 Hours 2 Minutes 47 Seconds");
}

// The close goes on over the event loop (the close animation); from its first step on no
// tick may act, though the countdown was about to.
TEST_F(Startup, TheCloseStopsTheCountdownBeforeAnythingElse) {
    start();
    Scheduler& scheduler = program->scheduler();
    scheduler.loadHours(0); // no time left
    scheduler.loadMinutes(0);
    scheduler.startCountdown(StartFrom::Button);
    form().exitProgram();
    EXPECT_FALSE(scheduler.isTicking());
    backend.fakeTimers().timer(0).fire(); // the tick that would have performed it
    EXPECT_TRUE(backend.fakePower().exits.empty());
    EXPECT_EQ(scheduler.state().running, 0);
}

// Installed where the program may not write: the wiring reads XDG_CONFIG_HOME and the first
// start creates settings.ini in the user's folder instead.
TEST_F(Startup, AnInstalledProgramKeepsItsSettingsInTheUserFolder) {
    const QString bin = dir.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    const std::string chattr = "chattr +i '" + bin.toStdString() + "' 2>/dev/null";
    if (std::system(chattr.c_str()) != 0)
        GTEST_SKIP() << "chattr +i is not available here (needs root and ext4 or the like)";
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
    frontEnd = std::make_unique<QtFrontEnd>();
    program = std::make_unique<Program>(backend, *frontEnd,
                                        (bin + QStringLiteral("/kelvane")).toStdString());
    program->createMainWindow();
    qputenv("XDG_CONFIG_HOME", oldConfig);
    [[maybe_unused]] const int undone =
        std::system(("chattr -i '" + bin.toStdString() + "'").c_str());

    const QString expected = dir.filePath(QStringLiteral("config/kelvane/settings.ini"));
    EXPECT_EQ(QString::fromStdString(program->settingsFilePath()), expected);
    EXPECT_TRUE(QFile::exists(expected));
    EXPECT_TRUE(QDir(bin).isEmpty());
}

} // namespace
} // namespace kelvane::testing
