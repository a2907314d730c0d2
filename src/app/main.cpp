// The start-up sequence: the command line; the hand-over to the session's running Kelvane,
// before anything of the program is built; then the claim of the session, splash, application
// title, main window, alert window, the start's own command, loop.

#include "Backend.h"
#include "CommandDesk.h"
#include "CommandLine.h"
#include "InstancePort.h"
#include "KelvaneApplication.h"
#include "MainWindowView.h"
#include "PackedSplashPicture.h"
#include "Program.h"
#include "QtFrontEnd.h"
#include "Scheduler.h"
#include "SessionEnd.h"
#include "SplashWindow.h"
#include "StartUp.h"

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <cstdio>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using kelvane::Command;

// The arguments after the program's name, in UTF-8.
std::vector<std::string> argumentsOf(int argc, char** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(QString::fromLocal8Bit(argv[i]).toStdString());
    return arguments;
}

class StandardStreams final : public kelvane::StartOutput {
public:
    void printOut(const std::string& text) override { std::fputs(text.c_str(), stdout); }
    void printError(const std::string& text) override { std::fputs(text.c_str(), stderr); }
};

// Without one of these a QApplication cannot start (it aborts): X11, Wayland, or a
// platform named outright.
bool displayAvailable() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

// The splash picture the build drew, unpacked on a thread of its own while the application
// object starts; a null image where the build drew none (the splash then draws it).
std::future<QImage> unpackSplashPicture() {
#ifdef KELVANE_PACKED_SPLASH
    return std::async(std::launch::async, [] {
        return kelvane::SplashWindow::unpackPicture(kelvane::kPackedSplashPicture,
                                                    kelvane::kPackedSplashPictureSize);
    });
#else
    std::promise<QImage> none;
    none.set_value(QImage());
    return none.get_future();
#endif
}

// A status query, and the command of a later start, go to the running program on the
// session's channel before anything of this one is built: no display, no window, no thread.
// nullopt when no program runs and this start is to become it.
std::optional<int> answerBeforeStarting(int argc, char** argv, const Command& command,
                                        kelvane::StartOutput& output) {
    const QCoreApplication app(argc, argv);
    const auto instance = kelvane::createHandOverPort();
    if (command.kind == Command::Kind::Status)
        return kelvane::queryStatus(*instance, output);
    if (const std::optional<int> status = kelvane::handOver(*instance, command, output))
        return status;
    if (!displayAvailable()) {
        kelvane::reportProblem(
            output, "no display to open the window on (DISPLAY and WAYLAND_DISPLAY are unset)");
        return 1;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    StandardStreams output;
    const kelvane::Invocation invocation =
        kelvane::readCommandLine(argumentsOf(argc, argv), kelvane::kQtToolkitOptions);
    if (const std::optional<int> status = kelvane::answerAtOnce(invocation, output))
        return *status;
    Command command = invocation.command;
    // The desktop's token for this start (xdg-activation), for the running window to come
    // forward with when this start only brings it forward.
    if (command.kind == Command::Kind::Show)
        command.activationToken = qEnvironmentVariable("XDG_ACTIVATION_TOKEN").toStdString();
    if (const std::optional<int> status = answerBeforeStarting(argc, argv, command, output))
        return *status;

    std::future<QImage> splashPicture = unpackSplashPicture();
    kelvane::surviveTheEndOfTheSession();
    kelvane::KelvaneApplication::drawInSoftwareOnly();
    kelvane::KelvaneApplication app(argc, argv);
    // Commands of later starts wait here until the windows exist. A start that came a moment
    // before this one claims the session hands this one's command over after all.
    kelvane::CommandDesk desk;
    const auto instance = kelvane::createInstancePort();
    if (const std::optional<int> status =
            kelvane::claimOrHandOver(*instance, command, desk.receiver(), output))
        return *status;

    // The splash goes once it has hidden: its picture and its window's pixels are a megabyte
    // the rest of the run does not need.
    std::optional<kelvane::SplashWindow> splash;
    splash.emplace(QPixmap::fromImage(splashPicture.get()));
    splash->showAndPaint();
    // What need not wait for the splash's end is done while it shows, once it is on the
    // screen: the icon, the backend, the program's objects and the widgets of its main window.
    // The window's creation steps wait for the end.
    std::unique_ptr<kelvane::Backend> backend;
    std::unique_ptr<kelvane::QtFrontEnd> frontEnd;
    std::unique_ptr<kelvane::Program> program;
    const auto prepare = [&] {
        if (program)
            return;
        app.takeInstalledIcon();
        backend = kelvane::createBackend();
        frontEnd = std::make_unique<kelvane::QtFrontEnd>();
        program = std::make_unique<kelvane::Program>(
            *backend, *frontEnd, QCoreApplication::applicationFilePath().toStdString());
        program->prepareMainWindow();
    };
    splash->whenOnScreen(prepare);
    // The session may end while the splash shows: the program ends with it.
    if (!splash->waitUntilHidden())
        return 0;
    splash.reset();
    prepare();

    program->setApplicationTitle(kelvane::kStoppedTitle);
    program->createMainWindow();
    program->createAlertWindow();

    program->mainWindow().showAtStart();
    kelvane::openForCommands(program->commands(), desk, command);
    return app.exec();
}
