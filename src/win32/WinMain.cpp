// The start-up sequence: the command line and the one instance, splash, application title,
// main window, alert window, loop.

#include "AlertWindow.h"
#include "Backend.h"
#include "CommandChannel.h"
#include "CommandIds.h"
#include "MainWindow.h"
#include "Program.h"
#include "SplashWindow.h"
#include "Win32Wide.h"

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>
#include <vector>

namespace {

using namespace kelvane;
using namespace kelvane::win32;

std::vector<std::string> commandLineArguments() {
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i)
        arguments.push_back(toUtf8(words[i]));
    LocalFree(words);
    return arguments;
}

std::string executablePath() {
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size())
            return toUtf8(std::wstring(path.data(), length));
        path.resize(path.size() * 2);
    }
}

// Text for whoever started the program: its standard output or error where it has one (a
// console, a pipe, a file), else the console of its parent, else a message box.
void tell(const std::string& text, bool error) {
    const std::string line = text + "\r\n";
    HANDLE out = GetStdHandle(error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    if (!out || out == INVALID_HANDLE_VALUE) {
        if (AttachConsole(ATTACH_PARENT_PROCESS))
            out = GetStdHandle(error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    }
    DWORD written = 0;
    if (out && out != INVALID_HANDLE_VALUE &&
        WriteFile(out, line.data(), static_cast<DWORD>(line.size()), &written, nullptr))
        return;
    MessageBoxW(nullptr, toWide(text).c_str(), L"Kelvane PRO",
                MB_OK | (error ? MB_ICONERROR : MB_ICONINFORMATION));
}

// The message loop: keyboard navigation between the controls of the main window and the
// alert window, Alt+X for "Exit".
int runMessageLoop(Program& program) {
    ACCEL exitKey{FALT | FVIRTKEY, 'X', static_cast<WORD>(ids::Exit1)};
    HACCEL accelerators = CreateAcceleratorTableW(&exitKey, 1);
    MSG message{};
    int status = 0;
    for (;;) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            status = static_cast<int>(message.wParam);
            break;
        }
        if (got < 0)
            break;
        HWND main = program.mainWindow().hwnd();
        if (main && TranslateAcceleratorW(main, accelerators, &message))
            continue;
        if (main && IsDialogMessageW(main, &message))
            continue;
        HWND alert = program.alertWindow().hwnd();
        if (alert && IsDialogMessageW(alert, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    DestroyAcceleratorTable(accelerators);
    return status;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    const std::vector<std::string> arguments = commandLineArguments();
    const ParsedCommand parsed = parseProgramCommand(arguments);
    if (!parsed.command) {
        tell("kelvane: " + parsed.error, true);
        return 2;
    }
    const ProgramCommand& command = *parsed.command;
    if (command.kind == ProgramCommand::Kind::Help) {
        tell(programUsage(), false);
        return 0;
    }
    if (command.kind == ProgramCommand::Kind::Version) {
        tell("Kelvane PRO 0.8", false);
        return 0;
    }
    switch (CommandChannel::claimInstance(arguments)) {
    case CommandChannel::Claim::First:
        break;
    case CommandChannel::Claim::HandedOver:
        return 0;
    case CommandChannel::Claim::NoAnswer:
        tell("kelvane: the running Kelvane PRO does not answer", true);
        return 1;
    }

    // The speech warning's automation object needs COM on this thread.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_TAB_CLASSES |
                                                       ICC_UPDOWN_CLASS | ICC_BAR_CLASSES |
                                                       ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    int status = 0;
    {
        const auto backend = createBackend();
        Desktop desktop;
        // Commands handed over while the program starts wait for its main window.
        std::vector<ProgramCommand> early;
        Program* running = nullptr;
        CommandChannel channel([&](const ProgramCommand& handed) {
            if (running)
                running->carryOut(handed);
            else
                early.push_back(handed);
        });

        SplashWindow splash(desktop.application.hwnd(), desktop.pictures);
        splash.showAndPaint();
        splash.waitUntilHidden();

        Program program(*backend, desktop, executablePath());
        program.setApplicationTitle(kStoppedTitle);
        program.createMainWindow();
        program.createAlertWindow();
        program.mainWindow().showAtStart();
        running = &program;
        program.carryOut(command);
        for (const ProgramCommand& handed : early)
            program.carryOut(handed);

        status = runMessageLoop(program);
        running = nullptr;
    }
    CoUninitialize();
    return status;
}
