// A countdown log off as the program performs it: the real power adapter on private buses
// with a fake logind and a fake session manager, the real main window and its close. The
// program ends when its event loop does; by then the desktop must have heard the log off.

#include "FakeBackend.h"
#include "LogindPower.h"
#include "MainWindow.h"
#include "PrivateBus.h"
#include "Program.h"
#include "QtFrontEnd.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gmock/gmock.h>
#include <memory>
#include <ostream>

namespace kelvane::testing {
namespace {

struct Desktop {
    const char* name;
    const char* sessionManager; // fake_session_manager.py --desktop, or nullptr: logind only
    const char* busName;
    const char* onDemand; // the session's service the bus starts when it is called
    const char* method;   // the log off the fakes must have recorded
};

void PrintTo(const Desktop& desktop, std::ostream* out) {
    *out << desktop.name;
}

class CountdownLogOff : public ::testing::TestWithParam<Desktop> {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_system.isRunning()) << m_system.error().toStdString();
        ASSERT_TRUE(m_session.isRunning()) << m_session.error().toStdString();
        ASSERT_TRUE(m_dir.isValid());
        QApplication::setQuitOnLastWindowClosed(false); // as the program has it
    }

    void TearDown() override {
        m_program.reset();
        m_frontEnd.reset();
        m_power.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("logoff-system"));
        QDBusConnection::disconnectFromBus(QStringLiteral("logoff-session"));
    }

    QString record() const { return m_dir.filePath(QStringLiteral("calls.jsonl")); }

    QStringList recordedMethods() const {
        QStringList methods;
        QFile file(record());
        if (!file.open(QIODevice::ReadOnly))
            return methods;
        while (!file.atEnd()) {
            const QJsonObject call = QJsonDocument::fromJson(file.readLine()).object();
            const QString method = call.value(QStringLiteral("method")).toString();
            if (!method.startsWith(QLatin1String("Can")))
                methods << method;
        }
        return methods;
    }

    PrivateBus m_system;
    PrivateBus m_session;
    QTemporaryDir m_dir;
    FakeBackend m_backend;
    std::unique_ptr<LogindPower> m_power;
    std::unique_ptr<QtFrontEnd> m_frontEnd;
    std::unique_ptr<Program> m_program;
};

TEST_P(CountdownLogOff, ReachesTheDesktopBeforeTheProgramEnds) {
    const Desktop& desktop = GetParam();
    const QString python = systemPython();
    ASSERT_TRUE(m_system.startService(
        python, {fakeServiceDir() + QStringLiteral("/fake_logind.py"), "--record", record()},
        QStringLiteral("org.freedesktop.login1")));
    if (desktop.sessionManager) {
        ASSERT_TRUE(m_session.startService(
            python,
            {fakeServiceDir() + QStringLiteral("/fake_session_manager.py"), "--desktop",
             QString::fromLatin1(desktop.sessionManager), "--record", record()},
            QString::fromLatin1(desktop.busName)));
    }
    if (desktop.onDemand) {
        ASSERT_TRUE(m_session.addActivatableService(
            QString::fromLatin1(desktop.onDemand), python,
            {fakeServiceDir() + QStringLiteral("/fake_session_manager.py"), "--desktop",
             QStringLiteral("kde-shutdown"), "--record", record()}));
    }
    m_power = std::make_unique<LogindPower>(m_system.connect(QStringLiteral("logoff-system")),
                                            m_session.connect(QStringLiteral("logoff-session")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_power->isSettling(); }, 10000));
    m_backend.usePower(*m_power);

    m_frontEnd = std::make_unique<QtFrontEnd>();
    m_program = std::make_unique<Program>(m_backend, *m_frontEnd,
                                          m_dir.filePath(QStringLiteral("kelvane")).toStdString());
    m_program->createMainWindow();
    m_program->createAlertWindow();
    m_frontEnd->mainWindow().show();
    Scheduler& scheduler = m_program->scheduler();
    scheduler.checkAction(PowerAction::LogOff);
    scheduler.loadHours(0); // no time left
    scheduler.loadMinutes(0);
    scheduler.startCountdown(StartFrom::Button);

    bool gaveUp = false;
    QTimer::singleShot(0, &m_frontEnd->mainWindow(), [&scheduler] { scheduler.tick(); });
    QTimer::singleShot(20000, qApp, [&gaveUp] {
        gaveUp = true;
        QCoreApplication::quit();
    });
    QCoreApplication::exec(); // returns when the program ends
    ASSERT_FALSE(gaveUp) << "the program did not end";
    EXPECT_FALSE(m_frontEnd->mainWindow().isVisible());
    EXPECT_THAT(recordedMethods(), ::testing::ElementsAre(desktop.method));
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, CountdownLogOff,
    ::testing::Values(Desktop{"Gnome", "gnome", "org.gnome.SessionManager", nullptr, "Logout"},
                      Desktop{"Kde", "kde", "org.kde.ksmserver", "org.kde.Shutdown", "logout"},
                      Desktop{"Xfce", "xfce", "org.xfce.SessionManager", nullptr, "Logout"},
                      Desktop{"LogindOnly", nullptr, nullptr, nullptr, "TerminateSession"}),
    [](const auto& desktop) { return std::string(desktop.param.name); });

} // namespace
} // namespace kelvane::testing
