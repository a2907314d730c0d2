// The start-up sequence: the command line; the hand-over to the session's running Kelvane;
// then splash, application title, main window, alert window, the start's own command, loop.

#include "Backend.h"
#include "CommandLineParser.h"
#include "CommandRunner.h"
#include "InstancePort.h"
#include "Kelvane.h"
#include "KelvaneApplication.h"
#include "MainWindow.h"
#include "PackedSplashPicture.h"
#include "Scheduler.h"
#include "SplashWindow.h"
#include "StartUp.h"

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <cstdio>
#include <future>
#include <memory>
#include <optional>

namespace {

using kelvane::InstanceCommand;

QStringList argumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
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

} // namespace

int main(int argc, char** argv) {
    StandardStreams output;
    const kelvane::Invocation invocation = kelvane::parseCommandLine(argumentsOf(argc, argv));
    if (const std::optional<int> status = kelvane::answerAtOnce(invocation, output))
        return *status;
    const InstanceCommand& command = invocation.command;

    // A status query never starts the program; without a display a start can only hand over.
    if (command.kind == InstanceCommand::Kind::Status) {
        const QCoreApplication app(argc, argv);
        return kelvane::queryStatus(*kelvane::createInstancePort(), output);
    }
    if (!displayAvailable()) {
        const QCoreApplication app(argc, argv);
        const auto instance = kelvane::createInstancePort();
        if (const std::optional<int> status = kelvane::handOver(*instance, command, output))
            return *status;
        kelvane::reportProblem(
            output, "no display to open the window on (DISPLAY and WAYLAND_DISPLAY are unset)");
        return 1;
    }

    std::future<QImage> splashPicture = unpackSplashPicture();
    kelvane::KelvaneApplication app(argc, argv);
    // Commands of later starts wait here until the windows exist.
    kelvane::CommandDesk desk;
    const auto instance = kelvane::createInstancePort();
    if (const std::optional<int> status =
            kelvane::claimOrHandOver(*instance, command, desk, output))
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
    std::unique_ptr<kelvane::Kelvane> program;
    const auto prepare = [&] {
        if (program)
            return;
        app.takeInstalledIcon();
        backend = kelvane::createBackend();
        program =
            std::make_unique<kelvane::Kelvane>(*backend, QCoreApplication::applicationFilePath());
        program->prepareWindows();
    };
    splash->whenOnScreen(prepare);
    splash->waitUntilHidden();
    splash.reset();
    prepare();

    program->setApplicationTitle(QString::fromLatin1(kelvane::kStoppedTitle));
    program->createMainWindow();
    program->createAlertWindow();

    program->mainWindow().show();
    kelvane::openForCommands(program->commands(), desk, command, output);
    return app.exec();
}
