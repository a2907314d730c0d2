#include "BusIdleSource.h"
#include "DesktopIdle.h"
#include "IdleTestSupport.h"
#include "WaylandIdleSource.h"
#include "XcbIdleSource.h"
#include "fake-input-client.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstring>
#include <gmock/gmock.h>
#include <memory>
#include <signal.h>
#include <string>
#include <wayland-client.h>
#include <xcb/xcb.h>

// The idle time from a real KWin 5.27 over ext-idle-notify-v1: KWin runs headless
// (`kwin_wayland --virtual`) on a private session bus, and input comes through its fake-input
// protocol, as a remote-input tool's does. Skips where KWin is not installed.

namespace kelvane::testing {
namespace {

constexpr std::uint32_t kStepMs = 1000;

// KWin on a virtual output, its Wayland socket in a runtime folder of its own.
class HeadlessKWin final {
public:
    enum class X11 { None, Xwayland };

    explicit HeadlessKWin(const PrivateBus& bus, X11 x11 = X11::None) {
        const QString installed = QStandardPaths::findExecutable(QStringLiteral("kwin_wayland"));
        if (installed.isEmpty() || !m_dir.isValid())
            return;
        // The packaged binary carries a file capability that a container may refuse to exec;
        // a copy carries none. KWin finds its own Qt platform by its binary's name.
        const QString binary = m_dir.filePath(QStringLiteral("kwin_wayland"));
        const QString run = m_dir.filePath(QStringLiteral("run"));
        const QString home = m_dir.filePath(QStringLiteral("home"));
        if (!QFile::copy(installed, binary) || !QDir().mkpath(run) || !QDir().mkpath(home))
            return;
        QFile::setPermissions(run, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), run);
        env.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        // Restricted globals (fake input among them) go to every client, not only to those
        // a desktop file lists.
        env.insert(QStringLiteral("KWIN_WAYLAND_NO_PERMISSION_CHECKS"), QStringLiteral("1"));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.setStandardOutputFile(m_dir.filePath(QStringLiteral("kwin.log")));
        QStringList args{"--virtual", "--socket", "kelvane-idle",    "--width",         "800",
                         "--height",  "600",      "--no-lockscreen", "--no-kactivities"};
        // With Xwayland, KWin starts its "application" once both are up, with DISPLAY set: a
        // script that writes its environment down.
        const QString started = m_dir.filePath(QStringLiteral("started"));
        if (x11 == X11::Xwayland) {
            const QString script = m_dir.filePath(QStringLiteral("started.sh"));
            QFile file(script);
            if (!file.open(QIODevice::WriteOnly))
                return;
            // The pid stays the same through exec: the sleep to end with KWin.
            file.write(QStringLiteral("#!/bin/sh\necho $$ > '%1.pid'\n"
                                      "env > '%1.tmp' && mv '%1.tmp' '%1'\n"
                                      "exec sleep infinity\n")
                           .arg(started)
                           .toUtf8());
            file.close();
            file.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
            args << QStringLiteral("--xwayland") << script;
        }
        m_process.start(binary, args);
        m_socket = run + QStringLiteral("/kelvane-idle");
        const QString awaited = x11 == X11::Xwayland ? started : m_socket;
        m_isRunning =
            m_process.waitForStarted(kIdleWaitMs) &&
            QTest::qWaitFor(
                [&] { return QFile::exists(awaited) || m_process.state() == QProcess::NotRunning; },
                kIdleWaitMs) &&
            m_process.state() == QProcess::Running;
        if (m_isRunning && x11 == X11::Xwayland)
            readChildEnvironment(started);
    }

    ~HeadlessKWin() {
        if (m_process.state() == QProcess::NotRunning)
            return;
        // Xwayland ends with KWin; the script's sleep is ours to end.
        if (m_childPid > 0)
            ::kill(m_childPid, SIGKILL);
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    HeadlessKWin(const HeadlessKWin&) = delete;
    HeadlessKWin& operator=(const HeadlessKWin&) = delete;

    static bool isInstalled() {
        return !QStandardPaths::findExecutable(QStringLiteral("kwin_wayland")).isEmpty();
    }
    bool isRunning() const { return m_isRunning; }
    QByteArray socket() const { return QFile::encodeName(m_socket); }
    // Xwayland's display and its authority file, as KWin hands them to its clients.
    const QByteArray& xDisplay() const { return m_xDisplay; }
    const QByteArray& xAuthority() const { return m_xAuthority; }
    QString log() const {
        QFile file(m_dir.filePath(QStringLiteral("kwin.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll().right(3000))
                                              : QString();
    }

private:
    void readChildEnvironment(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        while (!file.atEnd()) {
            const QByteArray line = file.readLine().trimmed();
            if (line.startsWith("DISPLAY="))
                m_xDisplay = line.mid(8);
            else if (line.startsWith("XAUTHORITY="))
                m_xAuthority = line.mid(11);
        }
        QFile pid(path + QStringLiteral(".pid"));
        if (pid.open(QIODevice::ReadOnly))
            m_childPid = pid.readAll().trimmed().toInt();
    }

    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_socket;
    QByteArray m_xDisplay;
    QByteArray m_xAuthority;
    pid_t m_childPid = 0;
    bool m_isRunning = false;
};

// A pointer of KWin's fake-input protocol (org_kde_kwin_fake_input); KWin 5.27 grants every
// authentication it is asked for.
class FakePointer final {
public:
    explicit FakePointer(const QByteArray& socket)
        : m_display(wl_display_connect(socket.constData())) {
        if (m_display == nullptr)
            return;
        wl_registry* registry = wl_display_get_registry(m_display);
        wl_registry_add_listener(registry, &kRegistryListener, this);
        wl_display_roundtrip(m_display);
        wl_registry_destroy(registry);
        if (m_input != nullptr) {
            org_kde_kwin_fake_input_authenticate(m_input, "Kelvane tests",
                                                 "input for the idle tests");
            wl_display_roundtrip(m_display);
        }
    }

    ~FakePointer() {
        if (m_input != nullptr)
            org_kde_kwin_fake_input_destroy(m_input);
        if (m_display != nullptr)
            wl_display_disconnect(m_display);
    }

    FakePointer(const FakePointer&) = delete;
    FakePointer& operator=(const FakePointer&) = delete;

    bool isReady() const { return m_input != nullptr; }

    // Moves the pointer a little and waits until KWin has had the request.
    void nudge() {
        org_kde_kwin_fake_input_pointer_motion(m_input, wl_fixed_from_int(7), wl_fixed_from_int(5));
        wl_display_roundtrip(m_display);
    }

private:
    static void announced(void* data, wl_registry* registry, std::uint32_t name,
                          const char* interface, std::uint32_t version) {
        auto* self = static_cast<FakePointer*>(data);
        if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0)
            self->m_input = static_cast<org_kde_kwin_fake_input*>(wl_registry_bind(
                registry, name, &org_kde_kwin_fake_input_interface, std::min(version, 4u)));
    }
    static constexpr wl_registry_listener kRegistryListener = {
        &FakePointer::announced, [](void*, wl_registry*, std::uint32_t) {}};

    wl_display* m_display;
    org_kde_kwin_fake_input* m_input = nullptr;
};

class WaylandIdle : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HeadlessKWin::isInstalled())
            GTEST_SKIP() << "KWin (kwin-wayland) is not installed";
        ASSERT_TRUE(m_bus.isRunning()) << m_bus.error().toStdString();
        m_kwin = std::make_unique<HeadlessKWin>(m_bus);
        ASSERT_TRUE(m_kwin->isRunning()) << m_kwin->log().toStdString();
    }

    void TearDown() override {
        m_kwin.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("wayland-idle-session"));
    }

    PrivateBus m_bus;
    std::unique_ptr<HeadlessKWin> m_kwin;
};

std::optional<std::uint64_t> idleOf(IdleSource& source) {
    return askOnce(source).value_or(std::nullopt);
}

TEST_F(WaylandIdle, GrowsWithoutInputAndDropsAtTheNext) {
    WaylandIdleSource source(m_kwin->socket().constData(), kStepMs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return source.isOffered(); }, kIdleWaitMs))
        << "KWin 5.27 offers ext_idle_notifier_v1";

    std::optional<std::uint64_t> grown;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            grown = idleOf(source);
            return grown && *grown >= kStepMs;
        },
        kIdleWaitMs))
        << "KWin never reported the seat idle";

    FakePointer pointer(m_kwin->socket());
    ASSERT_TRUE(pointer.isReady()) << "KWin offers org_kde_kwin_fake_input";
    pointer.nudge();
    EXPECT_TRUE(QTest::qWaitFor([&] { return idleOf(source) == 0u; }, kIdleWaitMs))
        << "the input did not count";
    EXPECT_TRUE(QTest::qWaitFor([&] { return idleOf(source) >= kStepMs; }, kIdleWaitMs))
        << "the count did not start again after the input";
}

// Xwayland counts only the input that reaches X11 windows: a user typing into a Wayland
// window would look idle to it.
TEST(XwaylandIdle, TheXServerOfAWaylandSessionIsNotAsked) {
    if (!HeadlessKWin::isInstalled())
        GTEST_SKIP() << "KWin (kwin-wayland) is not installed";
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning()) << bus.error().toStdString();
    HeadlessKWin kwin(bus, HeadlessKWin::X11::Xwayland);
    ASSERT_TRUE(kwin.isRunning()) << kwin.log().toStdString();
    ASSERT_FALSE(kwin.xDisplay().isEmpty()) << kwin.log().toStdString();
    if (!kwin.xAuthority().isEmpty())
        qputenv("XAUTHORITY", kwin.xAuthority());
    xcb_connection_t* xwayland = xcb_connect(kwin.xDisplay().constData(), nullptr);
    ASSERT_EQ(xcb_connection_has_error(xwayland), 0)
        << "Xwayland at " << kwin.xDisplay().constData();
    {
        XcbIdleSource source(xwayland);
        EXPECT_FALSE(source.isOffered());
        const auto answer = askOnce(source);
        ASSERT_TRUE(answer.has_value()) << "no answer";
        EXPECT_EQ(*answer, std::nullopt) << "an idle time from Xwayland";
    }
    xcb_disconnect(xwayland);
}

// Plasma on Wayland: its screen locker refuses GetSessionIdleTime and the program runs on
// Wayland, not on an X server, so the compositor answers.
TEST_F(WaylandIdle, AnswersForPlasmaOnWayland) {
    ASSERT_TRUE(startIdleService(m_bus, QStringLiteral("kde"), {"--wayland"}));
    const QDBusConnection session = m_bus.connect(QStringLiteral("wayland-idle-session"));
    DesktopIdle::Sources sources;
    sources.push_back(std::make_unique<BusIdleSource>(session, BusIdleSource::mutterIdleMonitor()));
    sources.push_back(
        std::make_unique<BusIdleSource>(session, BusIdleSource::freedesktopScreenSaver()));
    sources.push_back(std::make_unique<XcbIdleSource>(nullptr));
    auto wayland = std::make_unique<WaylandIdleSource>(m_kwin->socket().constData(), kStepMs);
    const WaylandIdleSource& compositor = *wayland;
    sources.push_back(std::move(wayland));
    DesktopIdle idle(std::move(sources));
    ASSERT_TRUE(QTest::qWaitFor([&] { return compositor.isOffered(); }, kIdleWaitMs));

    const auto reading = askOnce(idle);
    ASSERT_TRUE(reading && reading->isKnown());
    EXPECT_EQ(reading->source, "Wayland (ext-idle-notify-v1)");
}

} // namespace
} // namespace kelvane::testing
