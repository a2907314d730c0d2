// The running programs' window titles under Wine on the headless desktop's display: a real
// window of another process, listed under that process's id.

#include "Win32ProcessWatch.h"
#include "Win32TestSupport.h"

#include <algorithm>

namespace kelvane::testing {
namespace {

TEST(Win32ProcessWatchWindows, AProgramIsListedWithTheTitleOfItsVisibleWindow) {
    ProgramCopies copies;
    const std::wstring ownId = std::to_wstring(GetCurrentProcessId());
    const std::string title =
        "Kelvane \xC3\xBC \xE6\x99\x82 " + std::string(ownId.begin(), ownId.end()); // ü 時
    const std::wstring argument = L"Kelvane \u00fc \u6642 " + ownId;
    Child windowed(copies.copy(L"kvwindow"), L"window \"" + argument + L"\" 60000");
    Child windowless(copies.copy(L"kvplain"), L"sleep 60000");
    ASSERT_TRUE(windowed.isRunning() && windowless.isRunning());

    Win32ProcessWatch port;
    const auto listed = [&](ProcessId pid) {
        const std::vector<RunningProgram> programs = port.runningPrograms();
        const auto found = std::find_if(programs.begin(), programs.end(),
                                        [pid](const RunningProgram& p) { return p.pid == pid; });
        return found == programs.end() ? RunningProgram{} : *found;
    };
    RunningProgram program;
    EXPECT_TRUE(pumpUntil(
        [&] {
            program = listed(windowed.pid());
            return !program.windowTitle.empty();
        },
        30000))
        << "no window of process " << windowed.pid();
    EXPECT_EQ(program.windowTitle, title);
    EXPECT_EQ(program.name, ProgramCopies::utf8NameOf(L"kvwindow") + ".exe");

    const RunningProgram plain = listed(windowless.pid());
    EXPECT_EQ(plain.pid, windowless.pid());
    EXPECT_EQ(plain.windowTitle, "");
}

} // namespace
} // namespace kelvane::testing
