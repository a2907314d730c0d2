// The start-up sequence: the command line and the hand-over to the session's running
// program; then splash, application title, main window, alert window, the start's own
// command, loop. As the Linux program's (src/app/main.cpp), over the same steps.

#include "AlertWindow.h"
#include "Backend.h"
#include "CommandDesk.h"
#include "CommandIds.h"
#include "Desktop.h"
#include "InstancePort.h"
#include "MainWindow.h"
#include "Program.h"
#include "SplashWindow.h"
#include "StartUp.h"
#include "Win32FrontEnd.h"
#include "Win32Wide.h"

#include <commctrl.h>
#include <exception>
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

// Texts for whoever started the program: its standard output or error where it has one (a
// console, a pipe, a file), else the console of its parent, else a message box.
class ProgramOutput final : public StartOutput {
public:
    void printOut(const std::string& text) override { tell(text, false); }
    void printError(const std::string& text) override { tell(text, true); }

private:
    static void tell(const std::string& text, bool error) {
        std::string lines;
        for (const char c : text)
            lines += c == '\n' ? std::string("\r\n") : std::string(1, c);
        const DWORD which = error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE;
        HANDLE out = GetStdHandle(which);
        if (!out || out == INVALID_HANDLE_VALUE) {
            if (AttachConsole(ATTACH_PARENT_PROCESS))
                out = GetStdHandle(which);
        }
        DWORD written = 0;
        if (out && out != INVALID_HANDLE_VALUE &&
            WriteFile(out, lines.data(), static_cast<DWORD>(lines.size()), &written, nullptr))
            return;
        MessageBoxW(nullptr, toWide(text).c_str(), L"Kelvane PRO",
                    MB_OK | (error ? MB_ICONERROR : MB_ICONINFORMATION));
    }
};

// The message loop: keyboard navigation between the controls of the main window and the
// alert window, Alt+X for "Exit".
int runMessageLoop(Win32FrontEnd& frontEnd) {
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
        HWND main = frontEnd.mainWindow().hwnd();
        if (main && TranslateAcceleratorW(main, accelerators, &message))
            continue;
        if (main && IsDialogMessageW(main, &message))
            continue;
        HWND alert = frontEnd.alertWindow().hwnd();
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
    ProgramOutput output;
    const Invocation invocation = readCommandLine(commandLineArguments());
    if (const std::optional<int> status = answerAtOnce(invocation, output))
        return *status;
    const Command& command = invocation.command;

    std::unique_ptr<InstancePort> instance = createInstancePort();
    // A status query never starts the program.
    if (command.kind == Command::Kind::Status)
        return queryStatus(*instance, output);
    // Commands of later starts wait here until the windows exist.
    CommandDesk desk;
    if (const std::optional<int> status =
            claimOrHandOver(*instance, command, desk.receiver(), output))
        return *status;

    // The speech warning's automation object and the skins' pictures need COM on this thread.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_TAB_CLASSES |
                                                       ICC_UPDOWN_CLASS | ICC_BAR_CLASSES |
                                                       ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    int status = 0;
    try {
        const auto backend = createBackend();
        Desktop desktop;

        SplashWindow splash(desktop.application.hwnd(), desktop.pictures);
        splash.showAndPaint();
        splash.waitUntilHidden();

        Win32FrontEnd frontEnd(desktop);
        Program program(*backend, frontEnd, executablePath());
        program.setApplicationTitle(kStoppedTitle);
        program.createMainWindow();
        program.createAlertWindow();
        program.mainWindow().showAtStart();
        openForCommands(program.commands(), desk, command);

        status = runMessageLoop(frontEnd);
        // A later start from now on finds no program rather than one that no longer answers.
        instance.reset();
    } catch (const std::exception& error) {
        // The windows or the ports could not be made: say why rather than vanish.
        output.printError(std::string("Kelvane PRO could not start: ") + error.what() + "\n");
        status = 1;
    }
    CoUninitialize();
    return status;
}
