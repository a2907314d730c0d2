// Start-up and idle figures of kelvane.exe (run under Wine on the headless desktop's display,
// or on Windows):
//
//     windows_startup_bench.exe [runs]
//
// - start-up: process start to the splash shown, and to the main window shown less the
//   splash's 2000 ms;
// - idle: CPU time and memory over 30 s with a countdown running and the window shown.

#include "CommandIds.h"
#include "ProgramDriver.h"

#include <algorithm>
#include <cstdio>
#include <psapi.h>
#include <vector>

namespace {

using namespace kelvane::testing;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double cpuSeconds(HANDLE process) {
    FILETIME created{}, ended{}, kernel{}, user{};
    GetProcessTimes(process, &created, &ended, &kernel, &user);
    const auto seconds = [](const FILETIME& time) {
        return static_cast<double>((static_cast<unsigned long long>(time.dwHighDateTime) << 32) |
                                   time.dwLowDateTime) /
               1e7;
    };
    return seconds(kernel) + seconds(user);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const int runs = argc > 1 ? _wtoi(argv[1]) : 5;
    std::vector<double> splash;
    std::vector<double> main;
    for (int i = 0; i < runs; ++i) {
        ProgramFolder folder;
        const ULONGLONG started = GetTickCount64();
        ProgramRun run(folder);
        if (!waitForTopWindow(L"TForm2", run.processId(), 15000))
            return 1;
        splash.push_back(static_cast<double>(GetTickCount64() - started));
        HWND window = waitForTopWindow(L"TForm1", run.processId(), 15000);
        if (!window)
            return 1;
        main.push_back(static_cast<double>(GetTickCount64() - started) - 2000.0);
        command(window, kelvane::win32::ids::Exit1);
        run.waitForExit(10000);
    }
    std::printf("start-up over %d runs (median): splash %.0f ms, main window %.0f ms after the "
                "splash's 2000 ms\n",
                runs, median(splash), median(main));

    ProgramFolder folder;
    ProgramRun run(folder, L"--shutdown 2h");
    HWND window = waitForTopWindow(L"TForm1", run.processId(), 15000);
    if (!window)
        return 1;
    Sleep(2000);
    HANDLE process =
        OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, run.processId());
    const double before = cpuSeconds(process);
    Sleep(30000);
    const double used = cpuSeconds(process) - before;
    PROCESS_MEMORY_COUNTERS_EX memory{};
    GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                         sizeof memory);
    // Wine reports no CPU time and no private bytes of another process; its host does
    // (/proc/PID/stat of kelvane.exe).
    if (used > 0)
        std::printf("idle with a countdown running: %.2f s CPU in 30 s (%.2f %%)\n", used,
                    used / 30.0 * 100.0);
    else
        std::printf("idle with a countdown running: CPU time not reported by this system\n");
    std::printf("working set %.1f MiB\n", static_cast<double>(memory.WorkingSetSize) / 1048576.0);
    CloseHandle(process);
    command(window, kelvane::win32::ids::Exit1);
    run.waitForExit(10000);
    return 0;
}
