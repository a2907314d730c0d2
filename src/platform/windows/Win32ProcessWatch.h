#pragma once

#include "ProcessWatchPort.h"
#include "Win32UiQueue.h"

namespace kelvane {

// Running programs and the end of one over Win32. The user's programs are a Toolhelp
// snapshot's processes whose token is this user's, each with its command line (from
// ProcessCommandLineInformation, Windows 8.1 and later; where the system has none, Wine's
// among them, the executable's path alone) and the title of one of its visible top-level
// windows (EnumWindows; an unowned one before an owned one). An end is a handle of the process
// (OpenProcess with SYNCHRONIZE) signalled to a wait of the thread pool's
// (RegisterWaitForSingleObject), whose callback posts to the user-interface thread through a
// Win32UiQueue: nothing is polled. A name is the executable's file name, with or without
// ".exe", in any case; a path answers by its file name.
//
// Construct it on the user-interface thread; constructing it throws std::runtime_error as
// Win32UiQueue's does. A watch may outlive the port, but calls back no more once it is gone.
class Win32ProcessWatch final : public ProcessWatchPort {
public:
    std::vector<RunningProgram> runningPrograms() const override;
    // A process that has ended while a handle of it is still open somewhere (its parent's,
    // say) counts as ended.
    Started watchProcess(ProcessId pid, Ended ended) override;
    // Only processes that still run count: one that has ended is not followed.
    Started watchName(const std::string& name, Ended ended) override;

private:
    Win32UiQueue m_ends;
};

} // namespace kelvane
