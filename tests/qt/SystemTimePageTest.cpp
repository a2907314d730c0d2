#include "SystemTimePage.h"

#include "FakeMessageBox.h"
#include "QtTimerPort.h"
#include "SpokenName.h"
#include "TimeSyncFakes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace kelvane {
namespace {

using testing::FakeClock;
using testing::FakeMessageBox;
using testing::FakeOnline;
using testing::FakeSocket;
using testing::spokenName;

class SystemTimePageTest : public ::testing::Test {
protected:
    template <typename T> T* child(const char* name) {
        T* widget = page.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QString text(const char* name) {
        if (auto* edit = page.findChild<QLineEdit*>(QString::fromLatin1(name)))
            return edit->text();
        return child<QLabel>(name)->text();
    }

    FakeSocket socket;
    FakeClock clock;
    FakeOnline detector;
    FakeMessageBox messages;
    QtTimerPort timers;
    TimeSync sync{socket, clock, detector, messages, timers};
    SystemTimePage page{sync};
};

TEST_F(SystemTimePageTest, HasEveryControlWithItsCaptionAndStartState) {
    EXPECT_EQ(page.objectName(), "systime");
    EXPECT_EQ(SystemTimePage::caption(), "System time syncronizer");
    EXPECT_EQ(text("bsSkinLabel4"), "         SERVER");
    EXPECT_EQ(text("bsSkinLabel5"), "Local time and date");
    EXPECT_EQ(text("bsSkinLabel6"), " Server time & date");
    EXPECT_EQ(text("bsSkinLabel7"), "round trip time (msec)");
    EXPECT_EQ(text("bsSkinLabel8"), "   clock error (sec)");
    EXPECT_EQ(text("bsSkinLabel9"), "Seconds to next sync.:");
    EXPECT_EQ(text("stStatus"), "Waiting for server selection");
    for (const char* edit : {"edtLocalTime", "edtServerTime", "edtRTT", "edtError"})
        EXPECT_TRUE(text(edit).isEmpty()) << edit;

    auto* syncBox = child<QCheckBox>("cbSync");
    EXPECT_EQ(syncBox->text(), "Next time syncronize local clock");
    EXPECT_FALSE(syncBox->isChecked());

    EXPECT_EQ(child<QLineEdit>("edtLocalTime")->font().bold(), true);
    EXPECT_EQ(child<QLineEdit>("edtLocalTime")->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_EQ(child<QLineEdit>("edtServerTime")->palette().color(QPalette::Text), QColor(Qt::blue));

    EXPECT_LE(page.sizeHint().width(), 470);
    EXPECT_LE(page.sizeHint().height(), 200);
    for (QWidget* w : page.findChildren<QWidget*>())
        EXPECT_TRUE(QRect(0, 0, 470, 200).contains(w->geometry())) << w->objectName().toStdString();
}

TEST_F(SystemTimePageTest, TheServerBoxHasAnEmptyEntryThenTwentyFourSortedServers) {
    auto* servers = child<QComboBox>("cbServers");
    ASSERT_EQ(servers->count(), 25);
    EXPECT_EQ(servers->itemText(0), "");
    EXPECT_EQ(servers->currentIndex(), -1);
    QStringList names;
    for (int i = 1; i < servers->count(); ++i)
        names << servers->itemText(i);
    QStringList sorted = names;
    sorted.sort();
    EXPECT_EQ(names, sorted);
    EXPECT_EQ(names.removeDuplicates(), 0);
    for (const QString& name : names)
        EXPECT_FALSE(name.contains(QLatin1String("pool.ntp.org"))) << name.toStdString();
}

TEST_F(SystemTimePageTest, TheIntervalBoxShowsThirtyWithNothingSelected) {
    auto* interval = child<QComboBox>("cbInterval");
    ASSERT_EQ(interval->count(), 5);
    EXPECT_EQ(interval->itemText(0), "30");
    EXPECT_EQ(interval->itemText(4), "30000");
    EXPECT_EQ(interval->currentIndex(), -1);
    EXPECT_EQ(interval->placeholderText(), "30");
}

TEST_F(SystemTimePageTest, ThePageTicksOnceItIsEntered) {
    EXPECT_FALSE(page.timeSync().isTicking());
    sync.syncPageEntered();
    EXPECT_TRUE(page.timeSync().isTicking());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !text("edtLocalTime").isEmpty(); }, 3000));
}

TEST_F(SystemTimePageTest, AccessibleNamesAreTheCaptionsAndTheStatusLinesText) {
    EXPECT_EQ(child<QComboBox>("cbServers")->accessibleName(), "SERVER");
    EXPECT_EQ(child<QComboBox>("cbInterval")->accessibleName(), "Seconds to next sync.:");
    EXPECT_EQ(child<QLineEdit>("edtLocalTime")->accessibleName(), "Local time and date");
    EXPECT_EQ(child<QLineEdit>("edtServerTime")->accessibleName(), "Server time & date");
    EXPECT_EQ(child<QLineEdit>("edtRTT")->accessibleName(), "round trip time (msec)");
    EXPECT_EQ(child<QLineEdit>("edtError")->accessibleName(), "clock error (sec)");
    EXPECT_EQ(child<QCheckBox>("cbSync")->accessibleName(), "Next time syncronize local clock");
    auto* status = child<QLabel>("stStatus");
    EXPECT_EQ(spokenName(status), "Waiting for server selection");
    child<QComboBox>("cbServers")->setCurrentIndex(22);
    child<QComboBox>("cbServers")->setCurrentIndex(0);
    EXPECT_EQ(spokenName(status), "Please select a server to get the time from")
        << "a screen reader reads the status line's current text";
}

TEST_F(SystemTimePageTest, PickingAServerInTheBoxRunsTheServerChange) {
    auto* servers = child<QComboBox>("cbServers");
    servers->setCurrentIndex(22);
    EXPECT_EQ(page.timeSync().serverName(), "time.nist.gov");
    servers->setCurrentIndex(0);
    EXPECT_EQ(text("stStatus"), "Please select a server to get the time from");
}

TEST_F(SystemTimePageTest, AnOfflineChoiceFallsBackToTheEmptyEntryAndPrompts) {
    detector.online = false;
    child<QComboBox>("cbServers")->setCurrentIndex(5);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(child<QComboBox>("cbServers")->currentIndex(), 0);
    EXPECT_EQ(text("stStatus"), "Please select a server to get the time from");
}

TEST_F(SystemTimePageTest, ASocketErrorClearsTheBoxesWithoutThePrompt) {
    socket.onConnect = FakeSocket::OnConnect::Fail;
    socket.failCode = 11002;
    child<QComboBox>("cbInterval")->setCurrentIndex(3);
    child<QComboBox>("cbServers")->setCurrentIndex(22);
    page.timeSync().pageTick();
    EXPECT_EQ(text("stStatus"), "error 11002");
    EXPECT_EQ(child<QComboBox>("cbServers")->currentIndex(), -1);
    EXPECT_EQ(child<QComboBox>("cbInterval")->currentIndex(), 0);
    EXPECT_EQ(child<QComboBox>("cbInterval")->currentText(), "30");
}

TEST(SystemTimePageFormats, UseTheLocaleWithoutTheTimeZone) {
    EXPECT_EQ(SystemTimePage::longTimeFormat(QLocale(QLocale::German, QLocale::Germany)),
              "HH:mm:ss");
    EXPECT_EQ(SystemTimePage::longTimeFormat(QLocale(QLocale::English, QLocale::UnitedStates)),
              "h:mm:ss AP");

    FakeSocket socket;
    FakeClock clock;
    FakeOnline detector;
    FakeMessageBox messages;
    QtTimerPort timers;
    TimeSync sync(socket, clock, detector, messages, timers);
    SystemTimePage page(sync);
    page.setFormatLocale(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(page.decimalSeparator(), ",");
    EXPECT_EQ(page.shortDateText({2026, 3, 4, 5, 6, 7, 0}), "04.03.26");
    EXPECT_EQ(page.longTimeText({2026, 3, 4, 5, 6, 7, 0}), "05:06:07");
}

} // namespace
} // namespace kelvane
