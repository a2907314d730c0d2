#pragma once

#include "SyncPageView.h"

#include <windows.h>

namespace kelvane {
class TimeSync;
} // namespace kelvane

namespace kelvane::win32 {

class Panel;

// The page "System time syncronizer" (`systime`): the server box `cbServers`, the interval
// box `cbInterval`, the four time fields, "Next time syncronize local clock" `cbSync` and the
// status line `stStatus`, over the synchroniser: it shows what the synchroniser tells it and
// tells it what the user chose. Dates and times are written in the user's short date and long
// time formats.
class SystemTimePage final : public SyncPageView {
public:
    // `sync` outlives the page.
    SystemTimePage(Panel& page, TimeSync& sync);
    ~SystemTimePage() override;
    SystemTimePage(const SystemTimePage&) = delete;
    SystemTimePage& operator=(const SystemTimePage&) = delete;

    TimeSync& sync() { return m_sync; }

    HWND servers() const { return m_servers; }
    HWND status() const { return m_status; }

    // SyncPageView
    void setText(PageText field, const std::string& text) override;
    void showServerEntry(int index) override;
    void showIntervalEntry(int index) override;
    void showSyncTicked(bool ticked) override;
    std::string shortDateText(const CalendarTime& time) const override;
    std::string longTimeText(const CalendarTime& time) const override;
    std::string decimalSeparator() const override;

private:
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
    TimeSync& m_sync;
};

} // namespace kelvane::win32
