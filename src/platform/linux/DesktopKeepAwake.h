#pragma once

#include "KeepAwakePort.h"

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QString>
#include <functional>
#include <string>
#include <vector>

class QDBusMessage;
class QTimer;

namespace kelvane {

class BusNameWatch;

// Keeps a Linux desktop awake through the XDG desktop portal where it runs (session bus,
// org.freedesktop.portal.Inhibit.Inhibit with the suspend and idle flags; released by closing
// the request it returns), else through systemd-logind (system bus, Inhibit("idle", ...,
// "block"), released by closing the descriptor it returns). logind's lock is an idle lock
// only: it holds back the idle action, never a suspend somebody asks for.
//
// Every call is asynchronous; a lock asked for and let go of before its answer came is let
// go of as soon as it comes. Failures are silent: the countdown goes on without the lock.
class DesktopKeepAwake final : public KeepAwakePort {
public:
    // How long allowSleep() waits for the portal to confirm before `released` runs anyway.
    static constexpr int kReleaseWaitMs = 2000;

    enum class Holder { None, Portal, Logind };

    DesktopKeepAwake(QDBusConnection systemBus, QDBusConnection sessionBus);
    ~DesktopKeepAwake() override;
    DesktopKeepAwake(const DesktopKeepAwake&) = delete;
    DesktopKeepAwake& operator=(const DesktopKeepAwake&) = delete;

    void keepAwake(const std::string& reason) override;
    void allowSleep(std::function<void()> released = {}) override;

    // Who holds the lock at this moment.
    Holder holder() const;
    // True while a call of this adapter waits for its answer, and until the portal's presence
    // is known.
    bool isBusy() const;

private:
    enum class State { Free, Taking, HeldByPortal, HeldByLogind, Releasing };

    void take();
    void takeFromLogind();
    void letGo();
    void becameFree();
    void gaveUp();
    void runReleased();
    void call(QDBusConnection& bus, const QDBusMessage& message,
              std::function<void(const QDBusMessage&)> done);

    QDBusConnection m_system;
    QDBusConnection m_session;
    std::string m_reason;
    bool m_wanted = false;
    State m_state = State::Free;
    QString m_portalRequest;
    QDBusUnixFileDescriptor m_logindLock;
    std::vector<std::function<void()>> m_released;
    int m_requests = 0;
    int m_pending = 0;
    // Parent of the watch, the calls' watchers and the release's timer: destroyed first, so
    // no callback runs on a destroyed adapter.
    QObject m_calls;
    BusNameWatch* m_portal = nullptr;
    QTimer* m_releaseWait = nullptr;
};

} // namespace kelvane
