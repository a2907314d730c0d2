#include "DesktopKeepAwake.h"

#include "BusNameWatch.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QTimer>
#include <QVariantMap>

namespace kelvane {

namespace {

const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");

// org.freedesktop.portal.Inhibit flags: 1 logout, 2 user switch, 4 suspend, 8 idle.
constexpr quint32 kInhibitSuspendAndIdle = 4 | 8;

const QString kLogind = QStringLiteral("org.freedesktop.login1");

} // namespace

DesktopKeepAwake::DesktopKeepAwake(QDBusConnection systemBus, QDBusConnection sessionBus)
    : m_system(std::move(systemBus))
    , m_session(std::move(sessionBus)) {
    m_portal = new BusNameWatch(m_session, {kPortal}, &m_calls);
    m_releaseWait = new QTimer(&m_calls);
    m_releaseWait->setSingleShot(true);
    QObject::connect(m_releaseWait, &QTimer::timeout, &m_calls, [this] { runReleased(); });
}

// A lock still held goes with the process: the portal drops it with our connection, logind
// with the last copy of the descriptor.
DesktopKeepAwake::~DesktopKeepAwake() = default;

DesktopKeepAwake::Holder DesktopKeepAwake::holder() const {
    switch (m_state) {
    case State::HeldByPortal:
        return Holder::Portal;
    case State::HeldByLogind:
        return Holder::Logind;
    case State::Free:
    case State::Taking:
    case State::Releasing:
        break;
    }
    return Holder::None;
}

bool DesktopKeepAwake::isBusy() const {
    return m_pending > 0 || m_portal->isSettling();
}

void DesktopKeepAwake::keepAwake(const std::string& reason) {
    m_reason = reason;
    m_wanted = true;
    if (m_state == State::Free)
        take();
}

void DesktopKeepAwake::allowSleep(std::function<void()> released) {
    m_wanted = false;
    if (released)
        m_released.push_back(std::move(released));
    switch (m_state) {
    case State::Free:
        runReleased();
        return;
    case State::HeldByPortal:
    case State::HeldByLogind:
        letGo();
        break;
    case State::Taking: // let go of as soon as it is held
    case State::Releasing:
        break;
    }
    if (!m_released.empty() && m_state != State::Free && !m_releaseWait->isActive())
        m_releaseWait->start(kReleaseWaitMs);
}

void DesktopKeepAwake::take() {
    m_state = State::Taking;
    if (!m_session.isConnected() || m_portal->isAbsent(kPortal)) {
        takeFromLogind();
        return;
    }
    QDBusMessage inhibit = QDBusMessage::createMethodCall(
        kPortal, kPortalPath, QStringLiteral("org.freedesktop.portal.Inhibit"),
        QStringLiteral("Inhibit"));
    const QVariantMap options{
        {QStringLiteral("reason"), QString::fromStdString(m_reason)},
        {QStringLiteral("handle_token"), QStringLiteral("kelvane%1").arg(++m_requests)}};
    inhibit << QString() << QVariant::fromValue(kInhibitSuspendAndIdle) << options;
    // A desktop without a portal must not get one started for this.
    inhibit.setAutoStartService(false);
    call(m_session, inhibit, [this](const QDBusMessage& reply) {
        if (reply.type() != QDBusMessage::ReplyMessage) {
            takeFromLogind(); // no portal, or one without an Inhibit backend
            return;
        }
        m_portalRequest = reply.arguments().value(0).value<QDBusObjectPath>().path();
        m_state = State::HeldByPortal;
        if (!m_wanted)
            letGo();
    });
}

void DesktopKeepAwake::takeFromLogind() {
    if (!m_system.isConnected()) {
        gaveUp();
        return;
    }
    QDBusMessage inhibit = QDBusMessage::createMethodCall(
        kLogind, QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
    inhibit << QStringLiteral("idle") << QStringLiteral("Kelvane PRO")
            << QString::fromStdString(m_reason) << QStringLiteral("block");
    call(m_system, inhibit, [this](const QDBusMessage& reply) {
        const auto lock = reply.type() == QDBusMessage::ReplyMessage
                              ? reply.arguments().value(0).value<QDBusUnixFileDescriptor>()
                              : QDBusUnixFileDescriptor();
        if (!lock.isValid()) {
            gaveUp();
            return;
        }
        m_logindLock = lock;
        m_state = State::HeldByLogind;
        if (!m_wanted)
            letGo();
    });
}

void DesktopKeepAwake::letGo() {
    if (m_state == State::HeldByLogind) {
        m_logindLock = QDBusUnixFileDescriptor(); // the last copy: logind sees it close
        becameFree();
        return;
    }
    m_state = State::Releasing;
    const QDBusMessage close = QDBusMessage::createMethodCall(
        kPortal, m_portalRequest, QStringLiteral("org.freedesktop.portal.Request"),
        QStringLiteral("Close"));
    m_portalRequest.clear();
    call(m_session, close, [this](const QDBusMessage&) { becameFree(); });
}

void DesktopKeepAwake::becameFree() {
    m_state = State::Free;
    runReleased();
    if (m_wanted)
        take(); // asked for again meanwhile
}

void DesktopKeepAwake::gaveUp() {
    // Until the next keepAwake(): asking again at once would only fail again.
    m_state = State::Free;
    runReleased();
}

void DesktopKeepAwake::runReleased() {
    m_releaseWait->stop();
    auto released = std::move(m_released);
    m_released.clear();
    for (const auto& then : released)
        then();
}

void DesktopKeepAwake::call(QDBusConnection& bus, const QDBusMessage& message,
                            std::function<void(const QDBusMessage&)> done) {
    ++m_pending;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message), &m_calls);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &m_calls,
                     [this, watcher, done = std::move(done)] {
                         watcher->deleteLater();
                         --m_pending;
                         done(watcher->reply());
                     });
}

} // namespace kelvane
