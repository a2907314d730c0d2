#include "PrivateBus.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QUuid>
#include <signal.h>

namespace kelvane::testing {

namespace {

QString busConfig(const QString& socketPath, const QString& serviceDir) {
    return QStringLiteral(
               R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=%1</listen>
  <auth>EXTERNAL</auth>
  <servicedir>%2</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
    <allow user="*"/>
  </policy>
</busconfig>
)")
        .arg(socketPath, serviceDir);
}

// The Exec line of a service file: each argument quoted as dbus-daemon reads them.
QString execLine(const QString& program, const QStringList& args) {
    QStringList quoted;
    for (const QString& arg : QStringList{program} + args) {
        QString escaped = arg;
        escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        escaped.replace(QLatin1Char('"'), QStringLiteral("\\\""));
        quoted << QLatin1Char('"') + escaped + QLatin1Char('"');
    }
    return quoted.join(QLatin1Char(' '));
}

} // namespace

QString fakeServiceDir() {
    return QStringLiteral(KELVANE_FAKE_SERVICE_DIR);
}

QString systemPython() {
    return QStringLiteral("/usr/bin/python3");
}

PrivateBus::PrivateBus() {
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary directory");
        return;
    }
    const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) ||
        !QDir(m_dir.path()).mkpath(QStringLiteral("services")) ||
        file.write(busConfig(m_dir.filePath(QStringLiteral("bus")),
                             m_dir.filePath(QStringLiteral("services")))
                       .toUtf8()) < 0) {
        m_error = QStringLiteral("cannot write the bus configuration");
        return;
    }
    file.close();

    m_daemon.setProgram(QStringLiteral("dbus-daemon"));
    m_daemon.setArguments({QStringLiteral("--nofork"), QStringLiteral("--print-address"),
                           QStringLiteral("--config-file=") + config});
    m_daemon.setProcessChannelMode(QProcess::SeparateChannels);
    m_daemon.start();
    if (!m_daemon.waitForStarted(5000)) {
        m_error = QStringLiteral("dbus-daemon did not start: ") + m_daemon.errorString();
        return;
    }
    QDeadlineTimer deadline(5000);
    QByteArray line;
    while (!line.contains('\n') && !deadline.hasExpired()) {
        m_daemon.waitForReadyRead(100);
        line += m_daemon.readAllStandardOutput();
    }
    if (!line.contains('\n')) {
        m_error = QStringLiteral("dbus-daemon printed no address: ") +
                  QString::fromLocal8Bit(m_daemon.readAllStandardError());
        return;
    }
    m_address = QString::fromUtf8(line.left(line.indexOf('\n'))).trimmed();
}

PrivateBus::~PrivateBus() {
    resume();
    stopServices();
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(2000)) {
            m_daemon.kill();
            m_daemon.waitForFinished(2000);
        }
    }
}

QDBusConnection PrivateBus::connect(const QString& name) const {
    return QDBusConnection::connectToBus(m_address, name);
}

bool PrivateBus::addActivatableService(const QString& busName, const QString& program,
                                       const QStringList& args) {
    QFile file(m_dir.filePath(QStringLiteral("services/") + busName + QStringLiteral(".service")));
    const QString entry =
        QStringLiteral("[D-BUS Service]\nName=%1\nExec=%2\n").arg(busName, execLine(program, args));
    if (!file.open(QIODevice::WriteOnly) || file.write(entry.toUtf8()) < 0) {
        m_error = QStringLiteral("cannot write the service file of ") + busName;
        return false;
    }
    file.close();
    // The bus reads its service folders again, and knows the new service from now on.
    QDBusConnection probe = connect(QStringLiteral("reload-") + QUuid::createUuid().toString());
    const QDBusMessage reload = probe.call(QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ReloadConfig")));
    QDBusConnection::disconnectFromBus(probe.name());
    if (reload.type() == QDBusMessage::ErrorMessage) {
        m_error = reload.errorMessage();
        return false;
    }
    return true;
}

bool PrivateBus::startService(const QString& program, const QStringList& args,
                              const QString& busName, int timeoutMs) {
    auto service = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_address);
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    service->setProcessEnvironment(env);
    service->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    service->start(program, args);
    if (!service->waitForStarted(5000)) {
        m_error = program + QStringLiteral(" did not start: ") + service->errorString();
        return false;
    }
    m_services.push_back(std::move(service));

    const QString probeName = QStringLiteral("probe-") + QUuid::createUuid().toString();
    bool owned = false;
    {
        QDBusConnection probe = connect(probeName);
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            if (probe.interface()->isServiceRegistered(busName).value()) {
                owned = true;
                break;
            }
            // Also notices a service that died on its way up.
            if (m_services.back()->waitForFinished(10))
                break;
        }
    }
    QDBusConnection::disconnectFromBus(probeName);
    if (!owned)
        m_error = busName + QStringLiteral(" did not appear on the bus");
    return owned;
}

void PrivateBus::pause() {
    if (m_daemon.state() == QProcess::Running && !m_paused)
        m_paused = ::kill(static_cast<pid_t>(m_daemon.processId()), SIGSTOP) == 0;
}

void PrivateBus::resume() {
    if (m_paused)
        ::kill(static_cast<pid_t>(m_daemon.processId()), SIGCONT);
    m_paused = false;
}

void PrivateBus::stopServices() {
    for (auto& service : m_services) {
        if (service->state() == QProcess::NotRunning)
            continue;
        service->terminate();
        if (!service->waitForFinished(2000)) {
            service->kill();
            service->waitForFinished(2000);
        }
    }
    m_services.clear();
}

} // namespace kelvane::testing
