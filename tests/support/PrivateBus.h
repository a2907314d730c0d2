#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace kelvane::testing {

// A dbus-daemon of the test's own, with an allow-all policy, the fake services the test starts
// on it, and those the bus starts on demand. Everything is stopped on destruction.
class PrivateBus final {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // False (with the reason in error()) when dbus-daemon is missing or did not start.
    bool isRunning() const { return !m_address.isEmpty(); }
    const QString& error() const { return m_error; }
    const QString& address() const { return m_address; }

    // A client connection to the bus, named `name` (unique per test process).
    QDBusConnection connect(const QString& name) const;

    // Starts `program args` with DBUS_SYSTEM_BUS_ADDRESS and DBUS_SESSION_BUS_ADDRESS set to
    // this bus and waits until `busName` is owned on it. False when it did not appear in time.
    bool startService(const QString& program, const QStringList& args, const QString& busName,
                      int timeoutMs = 10000);

    // Makes `busName` activatable: the bus starts `program args` (with the bus's address in
    // DBUS_STARTER_ADDRESS) when a call to it allows that and nobody owns it. It is to end
    // when the bus ends.
    bool addActivatableService(const QString& busName, const QString& program,
                               const QStringList& args);

    // Stops the services started so far (the bus keeps running).
    void stopServices();

    // Stops the bus daemon where it stands (SIGSTOP), as a bus that hangs does: calls go out
    // and no answer comes back. resume() lets it go on; the destructor resumes it too.
    void pause();
    void resume();

    // The directory the bus and its services may use for files.
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    QString m_error;
    std::vector<std::unique_ptr<QProcess>> m_services;
    bool m_paused = false;
};

// The directory of the fake services (tests/support/dbus).
QString fakeServiceDir();

// Debian's Python, which has the dbus and gi modules the fakes use (a python3 earlier on
// PATH may not).
QString systemPython();

} // namespace kelvane::testing
