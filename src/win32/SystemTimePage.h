#pragma once

#include "SyncPageView.h"

#include <memory>
#include <windows.h>

namespace kelvane {
class DatagramSocket;
class MessageBoxPort;
class OnlineState;
class TimeSync;
class TimerPort;
} // namespace kelvane

namespace kelvane::win32 {

class Panel;

// The page "System time syncronizer" (`systime`): the server box `cbServers`, the interval
// box `cbInterval`, the four time fields, "Next time syncronize local clock" `cbSync` and the
// status line `stStatus`, over the synchroniser it owns (with its Winsock socket unless one is
// given). Dates and times are written in the user's short date and long time formats.
class SystemTimePage final : public SyncPageView {
public:
    SystemTimePage(Panel& page, ClockPort& clock, const OnlineState& detector,
                   MessageBoxPort& messages, TimerPort& timers, DatagramSocket* socket = nullptr);
    ~SystemTimePage() override;
    SystemTimePage(const SystemTimePage&) = delete;
    SystemTimePage& operator=(const SystemTimePage&) = delete;

    TimeSync& sync() { return *m_sync; }
    // The page came to the front.
    void syncPageEntered();

    HWND servers() const { return m_servers; }
    HWND status() const { return m_status; }

    // SyncPageView
    void setText(PageText field, const std::string& text) override;
    std::string serverText() const override;
    void selectServerEntry(int index) override;
    void clearServerSelection() override;
    int intervalIndex() const override;
    void selectIntervalEntry(int index) override;
    bool syncTicked() const override;
    void setSyncTicked(bool ticked) override;
    std::string shortDateText(const CalendarTime& time) const override;
    std::string longTimeText(const CalendarTime& time) const override;
    std::string decimalSeparator() const override;

private:
    void serversChanged();
    HWND field(PageText field) const;

    HFONT m_clockFont;
    HWND m_servers;
    HWND m_interval;
    HWND m_localTime;
    HWND m_serverTime;
    HWND m_rtt;
    HWND m_error;
    HWND m_syncBox;
    HWND m_status;
    std::string m_serversText;
    std::unique_ptr<DatagramSocket> m_ownSocket;
    std::unique_ptr<TimeSync> m_sync;
};

} // namespace kelvane::win32
