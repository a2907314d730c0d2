#include "DesktopNotices.h"

#include "PrivateBus.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gmock/gmock.h>
#include <string>
#include <vector>

// The notices against a real notification server, dunst, on a private session bus and the
// headless desktop's display. dunst's rule for critical notices runs a script that writes the
// notice down; its context menu ("dunstctl context") asks a "dmenu" of ours, which picks the
// action the test names, as a user choosing it from the menu does.

namespace kelvane::testing {
namespace {

using ::testing::HasSubstr;

constexpr int kWaitMs = 10000;
const std::vector<NoticePort::Action> kActions{{"cancel-timer", "CANCEL TIMER"},
                                               {"ignore-warning", "IGNORE WARNING"}};

class Notices : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "no display for dunst (run inside scripts/headless-desktop)";
        if (QStandardPaths::findExecutable(QStringLiteral("dunst")).isEmpty())
            GTEST_SKIP() << "dunst is not installed";
        ASSERT_TRUE(m_bus.isRunning()) << m_bus.error().toStdString();
        writeScript(QStringLiteral("record.sh"),
                    QStringLiteral("echo \"$1|$2|$3|$5\" >> '%1'\n").arg(path("notices")));
        // dunst hands the menu's lines ("#CANCEL TIMER (Alert !) [7,cancel-timer]") on stdin.
        writeScript(QStringLiteral("menu.sh"),
                    QStringLiteral("grep -F \"$(cat '%1')\" | head -n 1\n").arg(path("choice")));
        QFile config(path("dunstrc"));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(QStringLiteral("[global]\n    dmenu = %1\n[record]\n    msg_urgency = "
                                    "critical\n    script = %2\n")
                         .arg(path("menu.sh"), path("record.sh"))
                         .toUtf8());
        config.close();
        ASSERT_TRUE(m_bus.startService(QStringLiteral("dunst"),
                                       {QStringLiteral("-config"), path("dunstrc")},
                                       QStringLiteral("org.freedesktop.Notifications")))
            << m_bus.error().toStdString();
        m_notices = std::make_unique<DesktopNotices>(m_bus.connect(QStringLiteral("notices")));
        m_notices->setActionHandler([this](const std::string& key) { chosen.push_back(key); });
    }

    void TearDown() override {
        m_notices.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("notices"));
    }

    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    QString path(const QString& name) const { return m_dir.filePath(name); }

    void writeScript(const QString& name, const QString& body) {
        QFile script(path(name));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(("#!/bin/sh\n" + body).toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString dunstctl(const QStringList& args) {
        QProcess control;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.address());
        control.setProcessEnvironment(env);
        control.start(QStringLiteral("dunstctl"), args);
        control.waitForFinished(kWaitMs);
        return QString::fromUtf8(control.readAllStandardOutput()).trimmed();
    }

    QString recorded() const {
        QFile file(path("notices"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    void choose(const char* label) {
        QFile choice(path("choice"));
        ASSERT_TRUE(choice.open(QIODevice::WriteOnly));
        choice.write(label);
        choice.close();
        dunstctl({QStringLiteral("context")});
    }

    QTemporaryDir m_dir;
    PrivateBus m_bus;
    std::unique_ptr<DesktopNotices> m_notices;
    std::vector<std::string> chosen;
};

TEST_F(Notices, AnUrgentNoticeShowsWithItsActionsAndAChosenOneReachesTheHandler) {
    m_notices->showUrgent("Alert !", "Your computer will ShutDown in  19 seconds", kActions);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !recorded().isEmpty(); }, kWaitMs));
    EXPECT_EQ(recorded().trimmed(),
              "Kelvane PRO|Alert !|Your computer will ShutDown in  19 seconds|CRITICAL");
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_notices->shownId() != 0; }, kWaitMs));
    choose("IGNORE WARNING");
    ASSERT_TRUE(QTest::qWaitFor([this] { return !chosen.empty(); }, kWaitMs));
    EXPECT_THAT(chosen, ::testing::ElementsAre("ignore-warning"));
}

TEST_F(Notices, ACloseTakesTheNoticeAwayEvenBeforeTheServerHasAnswered) {
    m_notices->showUrgent("Alert !", "first", kActions);
    m_notices->close(); // the Notify is still on its way
    QTest::qWait(500);
    EXPECT_EQ(dunstctl({QStringLiteral("count"), QStringLiteral("displayed")}), "0");
    m_notices->showUrgent("Alert !", "second", kActions);
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
            return dunstctl({QStringLiteral("count"), QStringLiteral("displayed")}) == "1";
        },
        kWaitMs));
    m_notices->close();
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
            return dunstctl({QStringLiteral("count"), QStringLiteral("displayed")}) == "0";
        },
        kWaitMs));
    EXPECT_TRUE(chosen.empty());
}

TEST(NoticesWithoutAServer, NothingBreaks) {
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    {
        DesktopNotices notices(bus.connect(QStringLiteral("no-server")));
        notices.setActionHandler([](const std::string&) { ADD_FAILURE(); });
        notices.showUrgent("Alert !", "nobody shows this", kActions);
        notices.close();
        QTest::qWait(200);
        EXPECT_EQ(notices.shownId(), 0u);
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("no-server"));
}

} // namespace
} // namespace kelvane::testing
