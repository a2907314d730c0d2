#include "DBusInstance.h"

#include "DBusInstanceInterface.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <unistd.h>

namespace kelvane {

namespace {

constexpr const char* kInvalidArgs = "org.freedesktop.DBus.Error.InvalidArgs";
constexpr const char* kAccessDenied = "org.freedesktop.DBus.Error.AccessDenied";

struct Method {
    const char* name;
    InstanceCommand::Kind kind;
    const char* signature;
};
constexpr Method kMethods[] = {
    {"Show", InstanceCommand::Kind::Show, ""},      {"Start", InstanceCommand::Kind::Start, "ss"},
    {"Pause", InstanceCommand::Kind::Pause, ""},    {"Cancel", InstanceCommand::Kind::Cancel, ""},
    {"Status", InstanceCommand::Kind::Status, ""},  {"Present", InstanceCommand::Kind::Show, "s"},
    {"Waiting", InstanceCommand::Kind::Status, ""},
};
// Show with the activation token of the start that asks.
constexpr const char* kPresent = "Present";
// Status's companion: what a trigger waits for, as one line.
constexpr const char* kWaiting = "Waiting";

const Method* methodFor(InstanceCommand::Kind kind) {
    for (const Method& method : kMethods) {
        if (method.kind == kind)
            return &method;
    }
    return nullptr;
}

// The <interface> element of the installed interface file; introspection adds the rest.
QString interfaceElement() {
    const QString xml = QString::fromUtf8(kControlInterfaceXml);
    const auto begin = xml.indexOf(QLatin1String("<interface"));
    const QLatin1String close("</interface>");
    const auto end = xml.lastIndexOf(close);
    return xml.mid(begin, end + close.size() - begin);
}

bool noInstance(const QDBusMessage& reply) {
    const QString name = reply.errorName();
    return name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
           name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner") ||
           name == QLatin1String("org.freedesktop.DBus.Error.Disconnected") ||
           // The instance is just ending: its name is still there, its object no longer.
           name == QLatin1String("org.freedesktop.DBus.Error.UnknownObject");
}

} // namespace

class DBusInstance::Served final : public QDBusVirtualObject {
public:
    explicit Served(Handler handler)
        : m_handler(std::move(handler)) {}

    QString introspect(const QString& /*path*/) const override { return interfaceElement(); }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() != QLatin1String(kInterface) && !message.interface().isEmpty())
            return false;
        const Method* method = nullptr;
        for (const Method& candidate : kMethods) {
            if (message.member() == QLatin1String(candidate.name))
                method = &candidate;
        }
        if (!method) {
            if (message.interface().isEmpty())
                return false;
            connection.send(
                message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
                                         QStringLiteral("%1 has no method %2")
                                             .arg(QLatin1String(kInterface), message.member())));
            return true;
        }
        if (message.signature() != QLatin1String(method->signature)) {
            connection.send(message.createErrorReply(
                kInvalidArgs,
                QStringLiteral("%1 takes (%2), not (%3)")
                    .arg(message.member(), QLatin1String(method->signature), message.signature())));
            return true;
        }
        // The session bus lets only its user in; a bus opened wider must not let others
        // start a shutdown.
        const QDBusReply<uint> uid = connection.interface()->serviceUid(message.service());
        if (!uid.isValid() || uid.value() != ::geteuid()) {
            connection.send(message.createErrorReply(
                kAccessDenied, QStringLiteral("Kelvane takes commands from its own user only")));
            return true;
        }

        InstanceCommand command;
        command.kind = method->kind;
        if (message.member() == QLatin1String(kPresent))
            command.activationToken = message.arguments().at(0).toString().toStdString();
        if (command.kind == InstanceCommand::Kind::Start) {
            command.action = message.arguments().at(0).toString().toStdString();
            command.time = message.arguments().at(1).toString().toStdString();
        }
        const bool wantsStatus = command.kind == InstanceCommand::Kind::Status;
        const bool wantsWaiting = message.member() == QLatin1String(kWaiting);
        m_handler(
            command, [message, connection, wantsStatus, wantsWaiting](const InstanceReply& reply) {
                QDBusConnection sender(connection);
                if (!reply.error.empty()) {
                    sender.send(message.createErrorReply(kInvalidArgs,
                                                         QString::fromStdString(reply.error)));
                } else if (wantsWaiting) {
                    sender.send(
                        message.createReply(QVariantList{QString::fromStdString(reply.waiting)}));
                } else if (wantsStatus) {
                    sender.send(message.createReply(
                        QVariantList{reply.running, QString::fromStdString(reply.action),
                                     QVariant::fromValue<uint>(reply.secondsLeft)}));
                } else {
                    sender.send(message.createReply());
                }
            });
        return true;
    }

private:
    Handler m_handler;
};

DBusInstance::DBusInstance(QDBusConnection connection, QString ownConnection)
    : m_connection(std::move(connection))
    , m_ownConnection(std::move(ownConnection)) {}

DBusInstance::~DBusInstance() {
    if (m_served) {
        m_connection.interface()->unregisterService(QLatin1String(kBusName));
        m_connection.unregisterObject(QLatin1String(kObjectPath));
    }
    // Closed once this port's copy of it goes, right after.
    if (!m_ownConnection.isEmpty())
        QDBusConnection::disconnectFromBus(m_ownConnection);
}

InstancePort::ClaimResult DBusInstance::claim(Handler handler) {
    if (!m_connection.isConnected())
        return {Claim::Unavailable,
                "no session bus: " + m_connection.lastError().message().toStdString()};
    auto served = std::make_unique<Served>(std::move(handler));
    // The object is there before the name: a later start that finds the name finds it too.
    if (!m_connection.registerVirtualObject(QLatin1String(kObjectPath), served.get()))
        return {Claim::Unavailable, "the object path is taken on the session bus"};
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> owned =
        m_connection.interface()->registerService(QLatin1String(kBusName),
                                                  QDBusConnectionInterface::DontQueueService,
                                                  QDBusConnectionInterface::DontAllowReplacement);
    if (owned.isValid() && owned.value() == QDBusConnectionInterface::ServiceRegistered) {
        m_served = std::move(served);
        return {Claim::Serving, {}};
    }
    m_connection.unregisterObject(QLatin1String(kObjectPath));
    if (!owned.isValid())
        return {Claim::Unavailable, owned.error().message().toStdString()};
    return {Claim::Elsewhere, {}};
}

std::optional<InstanceReply> DBusInstance::send(const InstanceCommand& command) {
    if (!m_connection.isConnected())
        return std::nullopt;
    const bool present =
        command.kind == InstanceCommand::Kind::Show && !command.activationToken.empty();
    const char* name = present ? kPresent : methodFor(command.kind)->name;
    QDBusMessage call =
        QDBusMessage::createMethodCall(QLatin1String(kBusName), QLatin1String(kObjectPath),
                                       QLatin1String(kInterface), QLatin1String(name));
    if (present)
        call << QString::fromStdString(command.activationToken);
    if (command.kind == InstanceCommand::Kind::Start)
        call << QString::fromStdString(command.action) << QString::fromStdString(command.time);
    const QDBusMessage answer = m_connection.call(call, QDBus::Block, kAnswerTimeoutMs);
    InstanceReply reply;
    if (answer.type() == QDBusMessage::ErrorMessage) {
        if (noInstance(answer))
            return std::nullopt;
        if (answer.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply"))
            reply.error = "the running Kelvane did not answer";
        else
            reply.error = answer.errorMessage().toStdString();
        return reply;
    }
    const QVariantList values = answer.arguments();
    if (command.kind == InstanceCommand::Kind::Status && values.size() == 3) {
        reply.running = values.at(0).toBool();
        reply.action = values.at(1).toString().toStdString();
        reply.secondsLeft = values.at(2).toUInt();
        // An instance of an earlier version knows no Waiting: it waits for nothing then.
        const QDBusMessage waiting = m_connection.call(
            QDBusMessage::createMethodCall(QLatin1String(kBusName), QLatin1String(kObjectPath),
                                           QLatin1String(kInterface), QLatin1String(kWaiting)),
            QDBus::Block, kAnswerTimeoutMs);
        if (waiting.type() == QDBusMessage::ReplyMessage && waiting.arguments().size() == 1)
            reply.waiting = waiting.arguments().at(0).toString().toStdString();
    }
    return reply;
}

std::unique_ptr<InstancePort> createInstancePort() {
    return std::make_unique<DBusInstance>(QDBusConnection::sessionBus());
}

std::unique_ptr<InstancePort> createHandOverPort() {
    // A connection of its own: the session bus's shared connection, once used under an
    // application object that then goes, no longer delivers the calls made to the program
    // that the next application object serves.
    const QString name = QStringLiteral("kelvane-hand-over");
    return std::make_unique<DBusInstance>(
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, name), name);
}

} // namespace kelvane
