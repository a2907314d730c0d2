#pragma once

#include "ApplicationId.h"
#include "InstancePort.h"

#include <QDBusConnection>
#include <QString>
#include <memory>

namespace kelvane {

// The one instance per session over the session D-Bus. The instance owns the bus name
// kBusName and serves the interface kInterface at kObjectPath; its methods are documented in
// resources/io.github.kelvanepro.kelvane.Control1.xml, which is also what introspection
// shows. A later start calls them: Show, Start(action, time), Pause, Cancel, Status.
//
// Owning the name is the claim, so two starts at the same moment cannot both serve. Calls
// from another user are refused. A command's reply waits until the handler answers.
class DBusInstance final : public InstancePort {
public:
    static constexpr const char* kBusName = kApplicationId;
    static constexpr const char* kObjectPath = "/io/github/kelvanepro/kelvane";
    static constexpr const char* kInterface = "io.github.kelvanepro.kelvane.Control1";
    // How long send() waits for the instance, which may still be starting.
    static constexpr int kAnswerTimeoutMs = 15000;

    // `ownConnection`: the name of a connection of this port's own (connectToBus), closed when
    // the port goes; empty for a shared one such as the session bus's.
    explicit DBusInstance(QDBusConnection connection, QString ownConnection = {});
    ~DBusInstance() override;
    DBusInstance(const DBusInstance&) = delete;
    DBusInstance& operator=(const DBusInstance&) = delete;

    ClaimResult claim(Handler handler) override;
    std::optional<InstanceReply> send(const InstanceCommand& command) override;

private:
    class Served;

    QDBusConnection m_connection;
    QString m_ownConnection;
    std::unique_ptr<Served> m_served;
};

} // namespace kelvane
