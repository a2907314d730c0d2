// One Kelvane per session, on a private session bus: the real program as a later start
// against an instance served here, and as the first start, which claims the bus name and
// carries its command out.

#include "DBusInstance.h"
#include "PrivateBus.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace kelvane::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct Finished {
    int code = -1;
    QString out;
    QString err;
};

// Waits for `process` while this thread's event loop runs (an instance served here has to
// answer it meanwhile).
bool waitServing(QProcess& process, int timeoutMs) {
    if (process.state() == QProcess::NotRunning)
        return true;
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return process.state() == QProcess::NotRunning;
}

std::string described(const InstanceCommand& command) {
    const char* names[] = {"Show", "Start", "Cancel", "Pause", "Status"};
    std::string text = names[static_cast<int>(command.kind)];
    if (command.kind == InstanceCommand::Kind::Start)
        text += " " + command.action + " '" + command.time + "'";
    if (!command.activationToken.empty())
        text += " token '" + command.activationToken + "'";
    return text;
}

class Session : public ::testing::Test {
protected:
    void SetUp() override {
        if (!bus.isRunning())
            GTEST_SKIP() << "no private bus: " << bus.error().toStdString();
        ASSERT_TRUE(dir.isValid());
        program = dir.filePath(QStringLiteral("kelvane"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(KELVANE_PROGRAM), program));
    }

    // The program started as a user would, on the private bus, with a display unless told
    // otherwise (the offscreen platform).
    std::unique_ptr<QProcess> launch(const QStringList& args, bool display = true) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name :
             {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_ACTIVATION_TOKEN"})
            env.remove(QString::fromLatin1(name));
        for (auto it = extraEnv.cbegin(); it != extraEnv.cend(); ++it)
            env.insert(it.key(), it.value());
        if (display)
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), bus.address());
        env.insert(QStringLiteral("HOME"), dir.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
        process->setProcessEnvironment(env);
        process->setWorkingDirectory(dir.path());
        process->start(program, args);
        return process;
    }

    Finished run(const QStringList& args, bool display = true) {
        const auto process = launch(args, display);
        Finished finished;
        if (!waitServing(*process, 30000)) {
            process->kill();
            process->waitForFinished(2000);
            return finished;
        }
        finished.code = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -2;
        finished.out = QString::fromLocal8Bit(process->readAllStandardOutput());
        finished.err = QString::fromLocal8Bit(process->readAllStandardError());
        return finished;
    }

    QDBusConnection connect() {
        return bus.connect(QStringLiteral("test-") + QUuid::createUuid().toString());
    }

    PrivateBus bus;
    QTemporaryDir dir;
    QString program;
    QMap<QString, QString> extraEnv; // for the starts to come
};

// An instance served by the test: it records each command and gives `reply`, after
// `delayMs` when that is set.
class ServedHere : public Session {
protected:
    void SetUp() override {
        Session::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        served = connect();
        instance = std::make_unique<DBusInstance>(served);
        const auto claimed =
            instance->claim([this](const InstanceCommand& command, InstancePort::Answer answer) {
                received.push_back(described(command));
                if (delayMs == 0)
                    answer(reply);
                else
                    QTimer::singleShot(delayMs, [answer, this] { answer(reply); });
            });
        ASSERT_EQ(claimed.claim, InstancePort::Claim::Serving) << claimed.reason;
    }

    QDBusConnection served{QString()};
    std::unique_ptr<DBusInstance> instance;
    std::vector<std::string> received;
    InstanceReply reply;
    int delayMs = 0;
};

struct LaterStart {
    const char* name;
    QStringList args;
    InstanceReply reply;
    int code;
    const char* out;
    const char* err;
    std::vector<std::string> received;
    bool display = true;
};

class LaterStarts : public ServedHere, public ::testing::WithParamInterface<LaterStart> {};

TEST_P(LaterStarts, HandTheirCommandToTheRunningOneAndEnd) {
    reply = GetParam().reply;
    const Finished finished = run(GetParam().args, GetParam().display);
    EXPECT_EQ(finished.code, GetParam().code);
    EXPECT_EQ(finished.out.toStdString(), GetParam().out);
    EXPECT_EQ(finished.err.toStdString(), GetParam().err);
    EXPECT_EQ(received, GetParam().received);
    EXPECT_EQ(connect().interface()->serviceOwner(QLatin1String(DBusInstance::kBusName)).value(),
              served.baseService());
}

QStringList args(std::initializer_list<const char*> texts) {
    QStringList list;
    for (const char* text : texts)
        list << QString::fromUtf8(text);
    return list;
}

InstanceReply running(const char* action, std::uint32_t seconds) {
    InstanceReply reply;
    reply.running = true;
    reply.action = action;
    reply.secondsLeft = seconds;
    return reply;
}

InstanceReply waiting(const char* action, const char* status) {
    InstanceReply reply;
    reply.action = action;
    reply.waiting = status;
    return reply;
}

InstanceReply refused(const char* error) {
    InstanceReply reply;
    reply.error = error;
    return reply;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, LaterStarts,
    ::testing::Values(
        LaterStart{"Start", args({"--reboot", "2m"}), {}, 0, "", "", {"Start reboot '2m'"}},
        LaterStart{"StartWithoutTime", args({"--standby"}), {}, 0, "", "", {"Start standby ''"}},
        LaterStart{"PlainStartShowsTheWindow", {}, {}, 0, "", "", {"Show"}},
        LaterStart{"Cancel", args({"--cancel"}), {}, 0, "", "", {"Cancel"}},
        LaterStart{"Pause", args({"--pause"}), {}, 0, "", "", {"Pause"}},
        // --status asks Status, then Waiting (what a trigger waits for): two questions.
        LaterStart{"StatusRunning",
                   args({"--status"}),
                   running("reboot", 118),
                   0,
                   "reboot: 00 : 01 : 58\n",
                   "",
                   {"Status", "Status"}},
        LaterStart{"StatusStopped",
                   args({"--status"}),
                   {},
                   0,
                   "Timer stopped\n",
                   "",
                   {"Status", "Status"}},
        LaterStart{"StatusWaiting",
                   args({"--status"}),
                   waiting("shutdown", "idle 12 of 30 min"),
                   0,
                   "shutdown: idle 12 of 30 min\n",
                   "",
                   {"Status", "Status"}},
        LaterStart{"StartWithATrigger",
                   args({"--hibernate", "--when-idle", "30m"}),
                   {},
                   0,
                   "",
                   "",
                   {"Start hibernate 'when-idle 30m'"}},
        LaterStart{"Refused",
                   args({"--logoff", "5m"}),
                   refused("not now"),
                   1,
                   "",
                   "kelvane: not now\n",
                   {"Start logoff '5m'"}},
        LaterStart{"WithoutADisplay",
                   args({"--shutdown", "1h"}),
                   {},
                   0,
                   "",
                   "",
                   {"Start shutdown '1h'"},
                   false},
        LaterStart{"BadInputStartsNothing",
                   args({"--reboot", "12x"}),
                   {},
                   2,
                   "",
                   "kelvane: '12x' is not a time: use 90m, 1h30m, 2h or a clock time such as "
                   "23:30\n",
                   {}}),
    [](const ::testing::TestParamInfo<LaterStart>& param) {
        return std::string(param.param.name);
    });

// Wayland: the desktop hands a start its activation token; the running window needs it to come
// forward.
TEST_F(ServedHere, APlainLaterStartHandsItsActivationTokenOver) {
    extraEnv.insert(QStringLiteral("XDG_ACTIVATION_TOKEN"), QStringLiteral("kwin-4711"));
    const Finished finished = run({});
    EXPECT_EQ(finished.code, 0) << finished.err.toStdString();
    EXPECT_THAT(received, ElementsAre("Show token 'kwin-4711'"));
}

TEST_F(ServedHere, ALaterStartWaitsForAnInstanceThatIsStillStarting) {
    delayMs = 1500;
    reply = running("shutdown", 300);
    const Finished finished = run(args({"--status"}));
    EXPECT_EQ(finished.code, 0);
    EXPECT_EQ(finished.out.toStdString(), "shutdown: 00 : 05 : 00\n");
}

TEST_F(ServedHere, ACallerOfAnotherUserIsRefused) {
    if (::geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        GTEST_SKIP() << "needs root and setpriv to call as another user";
    // The bus socket must be reachable for the other user.
    QFile::setPermissions(bus.path(), QFile::permissions(bus.path()) | QFile::ExeOther);
    QProcess caller;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    caller.setProcessEnvironment(env);
    caller.start(
        QStringLiteral("setpriv"),
        args({"--reuid=65534", "--regid=65534", "--clear-groups", "dbus-send", "--session",
              "--print-reply", "--dest=io.github.kelvanepro.kelvane",
              "/io/github/kelvanepro/kelvane", "io.github.kelvanepro.kelvane.Control1.Start",
              "string:reboot", "string:2m"}));
    ASSERT_TRUE(waitServing(caller, 10000));
    const QString err = QString::fromLocal8Bit(caller.readAllStandardError());
    EXPECT_NE(caller.exitCode(), 0);
    EXPECT_THAT(err.toStdString(), ::testing::HasSubstr("AccessDenied"));
    EXPECT_THAT(received, IsEmpty());
}

class FirstStart : public Session {
protected:
    void TearDown() override {
        for (auto& process : started) {
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(5000))
                    process->kill();
                process->waitForFinished(2000);
            }
        }
    }

    QDBusMessage call(const char* method, const QVariantList& arguments = {}) {
        QDBusMessage message = QDBusMessage::createMethodCall(
            QLatin1String(DBusInstance::kBusName), QLatin1String(DBusInstance::kObjectPath),
            QLatin1String(DBusInstance::kInterface), QLatin1String(method));
        message.setArguments(arguments);
        return connect().call(message, QDBus::Block, 20000);
    }

    std::vector<std::unique_ptr<QProcess>> started;
};

// Two starts at the same moment: one becomes the instance and carries its command out, the
// other hands its command over and ends with 0.
TEST_F(FirstStart, OneOfTwoStartsAtOnceServesAndBothCommandsAreCarriedOut) {
    started.push_back(launch(args({"--reboot", "2m"})));
    started.push_back(launch(args({"--reboot", "3m"})));
    QDeadlineTimer deadline(30000);
    QProcess* ended = nullptr;
    while (!ended && !deadline.hasExpired()) {
        for (auto& process : started) {
            if (process->waitForFinished(20))
                ended = process.get();
        }
    }
    ASSERT_NE(ended, nullptr) << "neither start handed over";
    EXPECT_EQ(ended->exitCode(), 0) << ended->readAllStandardError().toStdString();
    QProcess* serving = ended == started[0].get() ? started[1].get() : started[0].get();
    EXPECT_EQ(serving->state(), QProcess::Running);

    const QDBusMessage status = call("Status");
    ASSERT_EQ(status.type(), QDBusMessage::ReplyMessage) << status.errorMessage().toStdString();
    ASSERT_EQ(status.arguments().size(), 3);
    EXPECT_TRUE(status.arguments().at(0).toBool());
    EXPECT_EQ(status.arguments().at(1).toString(), QStringLiteral("reboot"));
    // Whichever came last: 2 or 3 minutes, minus the seconds since.
    EXPECT_GT(status.arguments().at(2).toUInt(), 60u);
    EXPECT_LE(status.arguments().at(2).toUInt(), 180u);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("settings.ini"))));

    EXPECT_EQ(run(args({"--cancel"})).code, 0);
    const Finished after = run(args({"--status"}));
    EXPECT_EQ(after.out.toStdString(), "Timer stopped\n");
    const QDBusMessage bad = call("Start", {QStringLiteral("reboot"), QStringLiteral("25:99")});
    EXPECT_EQ(bad.errorName().toStdString(), "org.freedesktop.DBus.Error.InvalidArgs");
    EXPECT_EQ(bad.errorMessage().toStdString(),
              "'25:99' is not a clock time: hours go up to 23, minutes to 59");
    EXPECT_EQ(call("Start", {QStringLiteral("reboot")}).errorName().toStdString(),
              "org.freedesktop.DBus.Error.InvalidArgs");
    EXPECT_EQ(call("Restart").errorName().toStdString(),
              "org.freedesktop.DBus.Error.UnknownMethod");
    EXPECT_EQ(serving->state(), QProcess::Running);
}

TEST_F(FirstStart, AStatusQueryStartsNothing) {
    const Finished finished = run(args({"--status"}));
    EXPECT_EQ(finished.code, 0);
    EXPECT_EQ(finished.out.toStdString(), "Timer stopped (Kelvane is not running)\n");
    EXPECT_FALSE(connect().interface()->isServiceRegistered(QLatin1String(DBusInstance::kBusName)));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("settings.ini"))));
}

} // namespace
} // namespace kelvane::testing
