#pragma once

#include "DateTimeValue.h"
#include "NtpStamp.h"
#include "ReplyCheck.h"
#include "SyncPageView.h"

#include <memory>
#include <optional>
#include <random>
#include <string>

namespace kelvane {

class ClockPort;
class DatagramSocket;
class MessageBoxPort;
class OnlineState;
class PeriodicTimer;
class TimerPort;

// The schedule's state: idle (no server), choosing (a server chosen, the socket not yet
// connected to it), running (connected; countdown and requests).
enum class SyncState { Idle, Choosing, Running };

inline constexpr const char* kWaitingText = "Waiting for server selection";
inline constexpr const char* kSelectPromptText = "Please select a server to get the time from";
inline constexpr const char* kOfflineWarningText =
    "Sorry... You are not connected to the Internet!";
inline constexpr const char* kRequestingText = "requesting time...";
inline constexpr const char* kReceivedText = "time received.";
inline constexpr const char* kCorrectedText = "clock corrected.";

// The clock synchroniser behind the System time page: one SNTP exchange with its clock
// correction, the page's one-second tick (its own timer, started the first time the page is
// entered and running for the rest of the run) with its schedule, server choice and socket
// errors. All of it runs on the user-interface thread; the socket's events and the clock's
// answers arrive there too.
//
// Where the socket finishes connectToServer later (its name lookup runs off the user-interface
// thread), the tick that started it pauses after the resolve step and resumes with its
// countdown step once the socket has told the connected or error handler, so the texts and outcomes
// follow each other as in a tick that waited for the lookup; ticks meanwhile only update
// the clocks. Choosing a server while a lookup runs cancels that lookup.
//
// Requests and replies: each request carries a fresh random value in its transmit stamp and
// the real send time (T1) stays here. Only a reply that echoes the value of the newest request
// as its originate stamp is used, and only once (checkReply tells why any other is refused, on
// the status line). A Kiss-o'-Death DENY or RSTR ends the schedule as a socket error does
// (the user must choose a server again); RATE doubles the interval, for the rest of the time
// with that server, and the next request waits at least that long.
//
// Setting the clock: a reply while "Next time syncronize local clock" is ticked asks the
// clock port to step the clock by the measured offset. When it has, "clock corrected.", the
// box unticked and a follow-up request. When the system refuses, "clock not set: " and its
// reason; the box stays ticked and no follow-up request is sent. Replies arriving while the
// clock port is still busy only update the displays.
class TimeSync final {
public:
    static constexpr std::uint32_t kTickMs = 1000;
    // The longest interval a RATE Kiss-o'-Death stretches the schedule to: NTP's longest
    // poll interval, 2^17 s (36.4 hours).
    static constexpr int kMaxIntervalSeconds = 131072;

    TimeSync(DatagramSocket& socket, ClockPort& clock, const OnlineState& detector,
             MessageBoxPort& messages, TimerPort& timers);
    ~TimeSync();
    TimeSync(const TimeSync&) = delete;
    TimeSync& operator=(const TimeSync&) = delete;

    // Attaching a view shows it the boxes' present state at once; nullptr detaches it.
    void setView(SyncPageView* view);

    // The page was entered: starts the page's tick (once).
    void syncPageEntered();
    // The program is ending: the tick stops and the socket closes, so no request goes out and
    // no reply sets the clock while the window closes.
    void stopForExit();
    // The user chose server box entry `index` of timeServerEntries() (0: the empty entry).
    // Nothing happens when the box's text stays the same.
    void serverChosen(int index);
    // The user chose interval box entry `index`.
    void intervalChosen(int index);
    // The user ticked or cleared "Next time syncronize local clock".
    void syncBoxTicked(bool ticked);
    // One tick of the page: the clocks, then the schedule.
    void pageTick();
    // (Re)connects the socket to serverName().
    void resolveServer();
    // The socket's events.
    void socketConnected();
    void socketFailed();
    void datagramArrived();
    // Builds and sends one request.
    void requestTime();

    // The server box's text (empty for the empty entry or none), the interval box's entry (-1:
    // none, which counts as the first) and the sync box.
    const std::string& serverBoxText() const { return m_serverBoxText; }
    int intervalIndex() const { return m_intervalIndex; }
    bool syncTicked() const { return m_syncTicked; }

    const std::string& serverName() const { return m_serverName; }
    bool serverResolved() const { return m_serverResolved; }
    int secondsToNext() const { return m_secondsToNext; }
    // Whether the page's tick runs.
    bool isTicking() const;
    const std::optional<DateTimeValue>& serverTime() const { return m_serverTime; }
    // The real time the newest request left (T1), never sent.
    const NtpStamp& sentStamp() const { return m_sentStamp; }
    const RequestOrigins& requestOrigins() const { return m_origins; }
    // How many times a RATE Kiss-o'-Death has stretched the interval (1, 2, 4, ...).
    int rateFactor() const { return m_rateFactor; }
    SyncState state() const;
    // True while the socket looks a name up for resolveServer.
    bool isConnecting() const { return m_connecting; }
    // True while the clock port has not answered a request to set the clock.
    bool isSettingClock() const { return m_settingClock; }

private:
    void countdownStep();
    void resumeTick();
    int scheduledInterval() const;
    void kissOfDeath(const std::string& code);
    void dropServer(const std::string& status);
    std::string dateTimeText(const CalendarTime& time) const;
    void clockSet(bool ok, const std::string& reason);
    void show(PageText field, const std::string& text);
    void showServerEntry(int index, const std::string& text);

    SyncPageView* m_view = nullptr;
    DatagramSocket& m_socket;
    ClockPort& m_clock;
    const OnlineState& m_detector;
    MessageBoxPort& m_messages;

    std::string m_serverBoxText;
    int m_serverEntry = -1;
    int m_intervalIndex = -1;
    bool m_syncTicked = false;
    std::string m_serverName;
    bool m_serverResolved = false;
    int m_secondsToNext = 30;
    NtpStamp m_sentStamp;
    RequestOrigins m_origins;
    int m_rateFactor = 1;
    std::random_device m_random;
    std::optional<DateTimeValue> m_serverTime;

    std::unique_ptr<PeriodicTimer> m_pageTimer;
    bool m_connecting = false;
    bool m_tickWaitsForConnect = false;
    bool m_settingClock = false;
    // Lets a late answer of the clock port find out that this object is gone.
    std::shared_ptr<TimeSync*> m_self;
};

} // namespace kelvane
