#include "TimeSync.h"

#include "ClockPort.h"
#include "DatagramSocket.h"
#include "MessageBoxPort.h"
#include "OnlineState.h"
#include "ReplyCheck.h"
#include "SntpExchange.h"
#include "SntpPacket.h"
#include "SyncPageView.h"
#include "TimeServers.h"
#include "TimerPort.h"

#include <algorithm>

namespace kelvane {

namespace {

constexpr const char* kNtpPort = "123";

bool isDenial(const std::string& kissCode) {
    return kissCode == "DENY" || kissCode == "RSTR";
}

} // namespace

TimeSync::TimeSync(DatagramSocket& socket, ClockPort& clock, const OnlineState& detector,
                   MessageBoxPort& messages, TimerPort& timers)
    : m_socket(socket)
    , m_clock(clock)
    , m_detector(detector)
    , m_messages(messages)
    , m_pageTimer(timers.createTimer())
    , m_self(std::make_shared<TimeSync*>(this)) {
    m_socket.setConnectedHandler([this] { socketConnected(); });
    m_socket.setErrorHandler([this] { socketFailed(); });
    m_socket.setDataHandler([this] { datagramArrived(); });
}

TimeSync::~TimeSync() {
    *m_self = nullptr;
    m_pageTimer->stop();
    m_socket.setConnectedHandler(nullptr);
    m_socket.setErrorHandler(nullptr);
    m_socket.setDataHandler(nullptr);
}

void TimeSync::setView(SyncPageView* view) {
    m_view = view;
    if (m_view == nullptr)
        return;
    m_view->showServerEntry(m_serverEntry);
    m_view->showIntervalEntry(m_intervalIndex);
    m_view->showSyncTicked(m_syncTicked);
}

void TimeSync::show(PageText field, const std::string& text) {
    if (m_view)
        m_view->setText(field, text);
}

void TimeSync::showServerEntry(int index, const std::string& text) {
    m_serverEntry = index;
    m_serverBoxText = text;
    if (m_view)
        m_view->showServerEntry(index);
}

SyncState TimeSync::state() const {
    if (m_serverName.empty())
        return SyncState::Idle;
    return m_serverResolved ? SyncState::Running : SyncState::Choosing;
}

void TimeSync::syncPageEntered() {
    if (!m_pageTimer->isActive())
        m_pageTimer->start(kTickMs, [this] { pageTick(); });
}

void TimeSync::stopForExit() {
    m_pageTimer->stop();
    m_socket.close();
    m_connecting = false;
    m_tickWaitsForConnect = false;
    m_serverResolved = false;
}

bool TimeSync::isTicking() const {
    return m_pageTimer->isActive();
}

void TimeSync::serverChosen(int index) {
    const std::vector<std::string>& entries = timeServerEntries();
    const std::string text = index > 0 && static_cast<std::size_t>(index) < entries.size()
                                 ? entries[static_cast<std::size_t>(index)]
                                 : std::string();
    m_serverEntry = index;
    if (text == m_serverBoxText)
        return;
    m_serverBoxText = text;
    if (text.empty()) {
        show(PageText::Status, kSelectPromptText);
        return;
    }
    if (m_detector.isOnline()) {
        if (m_connecting) {
            // The lookup still running is for the server chosen before.
            m_socket.close();
            m_connecting = false;
            m_tickWaitsForConnect = false;
        }
        m_serverResolved = false;
        m_serverName = text;
        m_rateFactor = 1;
        const int interval = m_intervalIndex;
        if (interval > 0)
            m_secondsToNext = intervalSeconds(interval);
        return;
    }
    m_messages.skinnedMessage(kOfflineWarningText, MessageType::Warning);
    // Back to the empty entry, and its prompt.
    showServerEntry(0, std::string());
    show(PageText::Status, kSelectPromptText);
}

void TimeSync::intervalChosen(int index) {
    m_intervalIndex = index;
}

void TimeSync::syncBoxTicked(bool ticked) {
    m_syncTicked = ticked;
}

void TimeSync::pageTick() {
    const CalendarTime local = m_clock.localNow();
    show(PageText::LocalTime, dateTimeText(local));

    if (m_serverTime) {
        m_serverTime = m_serverTime->plusMilliseconds(1000);
        show(PageText::ServerTime, dateTimeText(m_serverTime->calendar()));
    }

    // A lookup still running stands for a tick still blocked in it.
    if (m_connecting)
        return;
    if (!m_serverName.empty() && !m_serverResolved) {
        resolveServer();
        if (m_connecting) {
            m_tickWaitsForConnect = true;
            return;
        }
    }
    countdownStep();
}

void TimeSync::countdownStep() {
    if (!m_serverResolved || m_secondsToNext <= 0)
        return;
    --m_secondsToNext;
    show(PageText::Status, std::to_string(m_secondsToNext) + " secs. to next request...");
    if (m_secondsToNext == 0) {
        requestTime();
        m_secondsToNext = scheduledInterval();
    }
}

int TimeSync::scheduledInterval() const {
    const std::int64_t interval = intervalSeconds(m_intervalIndex);
    if (m_rateFactor == 1)
        return static_cast<int>(interval);
    const std::int64_t longest = std::max<std::int64_t>(interval, kMaxIntervalSeconds);
    return static_cast<int>(std::min(interval * m_rateFactor, longest));
}

void TimeSync::resumeTick() {
    if (!m_tickWaitsForConnect)
        return;
    m_tickWaitsForConnect = false;
    countdownStep();
}

void TimeSync::resolveServer() {
    show(PageText::Status, "resolving " + m_serverBoxText + " ...");
    m_socket.close();
    m_origins.clear();
    m_socket.setProtocol("udp");
    m_socket.setPort(kNtpPort);
    m_socket.setAddress(m_serverName);
    m_connecting = true;
    m_socket.connectToServer();
}

void TimeSync::socketConnected() {
    m_connecting = false;
    show(PageText::Status, m_socket.address() + " resolved.");
    m_serverResolved = true;
    requestTime();
    resumeTick();
}

void TimeSync::socketFailed() {
    m_connecting = false;
    dropServer("error " + std::to_string(m_socket.lastError()));
    m_intervalIndex = 0;
    if (m_view)
        m_view->showIntervalEntry(0);
    resumeTick();
}

void TimeSync::dropServer(const std::string& status) {
    show(PageText::Status, status);
    // Closed, so that nothing the old server sends later is read.
    m_socket.close();
    m_origins.clear();
    showServerEntry(-1, std::string());
    m_serverName.clear();
    m_serverResolved = false;
}

void TimeSync::requestTime() {
    show(PageText::Status, kRequestingText);
    NtpStamp origin;
    while (origin.isZero())
        origin = {m_random(), m_random()};
    const SntpPacket request = SntpPacket::request(origin);
    m_sentStamp = ntpNow(m_clock.utcNow());
    m_origins.sent(origin);
    m_socket.send(request.bytes().data(), request.bytes().size());
}

void TimeSync::kissOfDeath(const std::string& code) {
    if (isDenial(code)) {
        dropServer("kiss-o'-death " + code + ": " + m_serverName +
                   " refuses to serve, please select another server");
        return;
    }
    if (code == "RATE") {
        if (scheduledInterval() < kMaxIntervalSeconds)
            m_rateFactor *= 2;
        m_secondsToNext = std::max(m_secondsToNext, scheduledInterval());
    }
}

void TimeSync::datagramArrived() {
    const CalendarTime arrivalTime = m_clock.utcNow();
    const NtpStamp arrival = ntpNow(arrivalTime);
    const std::optional<Datagram> datagram = m_socket.receiveFrom(SntpPacket::kSize);
    if (!datagram)
        return;
    if (datagram->senderAddress != m_socket.serverAddress() ||
        datagram->senderPort != m_socket.serverPort() || m_socket.serverAddress().empty())
        return;

    const ReplyCheck check = checkReply(datagram->data.data(), datagram->data.size(), m_origins);
    if (check.answersRequest())
        m_origins.answer();
    if (!check.ok()) {
        show(PageText::Status, refusalText(check));
        if (check.fault == ReplyFault::KissOfDeath)
            kissOfDeath(check.kissCode);
        return;
    }
    show(PageText::Status, kReceivedText);

    const SntpPacket reply = SntpPacket::fromBytes(datagram->data.data(), datagram->data.size());
    SntpExchange exchange;
    exchange.t1 = m_sentStamp;
    exchange.t2 = reply.receiveStamp();
    exchange.t3 = reply.transmitStamp();
    exchange.t4 = arrival;
    exchange.t4Seconds = ntpSecondsOf(arrivalTime);

    show(PageText::ClockError,
         clockErrorText(exchange.error(), m_view ? m_view->decimalSeparator() : "."));
    show(PageText::RoundTripTime, roundTripText(exchange.delay()));

    const DateTimeValue corrected =
        DateTimeValue::fromCalendar(m_clock.localNow()).plusSeconds(exchange.offset());
    m_serverTime = corrected;

    if (!m_syncTicked || m_settingClock)
        return;
    m_settingClock = true;
    std::weak_ptr<TimeSync*> self = m_self;
    // By the offset, not to a local calendar time: a local time is ambiguous in the hour that
    // summer time repeats, and the offset stays right however long the system takes.
    m_clock.stepClock(exchange.offsetMicroseconds(), [self](const ClockPort::SetResult& result) {
        if (auto alive = self.lock(); alive && *alive)
            (*alive)->clockSet(result.ok, result.reason);
    });
}

void TimeSync::clockSet(bool ok, const std::string& reason) {
    m_settingClock = false;
    if (!ok) {
        show(PageText::Status,
             reason.empty() ? std::string("clock not set.") : "clock not set: " + reason);
        return;
    }
    show(PageText::Status, kCorrectedText);
    m_syncTicked = false;
    if (m_view)
        m_view->showSyncTicked(false);
    // The server may have been dropped while the clock port was busy.
    if (m_serverResolved)
        requestTime();
}

std::string TimeSync::dateTimeText(const CalendarTime& time) const {
    if (m_view == nullptr)
        return {};
    std::string text = m_view->shortDateText(time);
    if (time.hour != 0 || time.minute != 0 || time.second != 0)
        text += " " + m_view->longTimeText(time);
    return text;
}

} // namespace kelvane
