// The start-up sequence: the command line; the hand-over to the session's running Kelvane;
// then splash, application title, main window, alert window, the start's own command, loop.

#include "Backend.h"
#include "CommandLine.h"
#include "CommandLineParser.h"
#include "CommandRunner.h"
#include "InstancePort.h"
#include "Kelvane.h"
#include "KelvaneApplication.h"
#include "MainWindow.h"
#include "PackedSplashPicture.h"
#include "Scheduler.h"
#include "SplashWindow.h"

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <cstdio>
#include <future>
#include <memory>
#include <optional>

namespace {

using kelvane::InstanceCommand;
using kelvane::InstancePort;

QStringList argumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

void printError(const std::string& reason) {
    std::fprintf(stderr, "kelvane: %s\n", reason.c_str());
}

// Without one of these a QApplication cannot start (it aborts): X11, Wayland, or a
// platform named outright.
bool displayAvailable() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

// Hands `command` to the running instance: the exit status of this start, or nullopt when
// no instance runs.
std::optional<int> handOver(InstancePort& instance, const InstanceCommand& command) {
    const std::optional<kelvane::InstanceReply> reply = instance.send(command);
    if (!reply)
        return std::nullopt;
    if (!reply->error.empty()) {
        printError(reply->error);
        return 1;
    }
    if (command.kind == InstanceCommand::Kind::Status)
        std::printf("%s\n", kelvane::statusText(*reply).c_str());
    return 0;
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
    const kelvane::Invocation invocation = kelvane::parseCommandLine(argumentsOf(argc, argv));
    switch (invocation.kind) {
    case kelvane::Invocation::Kind::Help:
        std::fputs(kelvane::helpText(), stdout);
        return 0;
    case kelvane::Invocation::Kind::Version:
        std::printf("%s\n", kelvane::versionText().c_str());
        return 0;
    case kelvane::Invocation::Kind::Error:
        printError(invocation.error);
        return 2;
    case kelvane::Invocation::Kind::Command:
        break;
    }
    const InstanceCommand& command = invocation.command;

    // A status query never starts the program; without a display a start can only hand over.
    if (command.kind == InstanceCommand::Kind::Status || !displayAvailable()) {
        const QCoreApplication app(argc, argv);
        const auto instance = kelvane::createInstancePort();
        if (const std::optional<int> status = handOver(*instance, command))
            return *status;
        if (command.kind == InstanceCommand::Kind::Status) {
            std::printf("%s\n", kelvane::kNotRunningStatus);
            return 0;
        }
        printError("no display to open the window on (DISPLAY and WAYLAND_DISPLAY are unset)");
        return 1;
    }

    std::future<QImage> splashPicture = unpackSplashPicture();
    kelvane::KelvaneApplication app(argc, argv);
    // Commands of later starts wait here until the windows exist.
    kelvane::CommandDesk desk;
    const auto instance = kelvane::createInstancePort();
    for (int attempt = 1;; ++attempt) {
        const InstancePort::ClaimResult claimed =
            instance->claim([&desk](const InstanceCommand& received, InstancePort::Answer answer) {
                desk.receive(received, std::move(answer));
            });
        if (claimed.claim == InstancePort::Claim::Serving)
            break;
        if (claimed.claim == InstancePort::Claim::Unavailable) {
            printError(claimed.reason + "; a second start will not find this one");
            break;
        }
        if (const std::optional<int> status = handOver(*instance, command))
            return *status;
        // The running one ended between the claim and the call: claim again.
        if (attempt == 3) {
            printError("the running Kelvane cannot be reached");
            return 1;
        }
    }

    kelvane::SplashWindow splash(QPixmap::fromImage(splashPicture.get()));
    splash.showAndPaint();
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
    splash.whenOnScreen(prepare);
    splash.waitUntilHidden();
    prepare();

    program->setApplicationTitle(QString::fromLatin1(kelvane::kStoppedTitle));
    program->createMainWindow();
    program->createAlertWindow();

    program->mainWindow().show();
    if (command.kind != InstanceCommand::Kind::Show) {
        const kelvane::InstanceReply reply = program->commands().run(command);
        if (!reply.error.empty())
            printError(reply.error);
    }
    desk.open(program->commands());
    return app.exec();
}
