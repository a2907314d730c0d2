#pragma once

#include "ProcessWatchPort.h"
#include "XcbWindowTitles.h"

struct xcb_connection_t;

namespace kelvane {

// Running programs from /proc, and their ends through process file descriptors (pidfd_open,
// Linux 5.3): each followed process has one, and the event loop hears of its end as the
// descriptor becoming readable. Nothing is polled. Window titles come from the X11 window
// manager's list where the program runs on X11; on Wayland there are none.
class PidfdProcessWatch final : public ProcessWatchPort {
public:
    // `x11` is borrowed and outlives this (qtXcbConnection()); null: no window titles.
    explicit PidfdProcessWatch(xcb_connection_t* x11 = nullptr);

    std::vector<RunningProgram> runningPrograms() const override;
    Started watchProcess(ProcessId pid, Ended ended) override;
    Started watchName(const std::string& name, Ended ended) override;

private:
    XcbWindowTitles m_windowTitles;
};

} // namespace kelvane
