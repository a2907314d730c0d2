// The start-up sequence: splash, application title, main window, alert window, loop.

#include "Backend.h"
#include "Kelvane.h"
#include "KelvaneApplication.h"
#include "MainWindow.h"
#include "Scheduler.h"
#include "SplashWindow.h"

int main(int argc, char** argv) {
    kelvane::KelvaneApplication app(argc, argv);
    const auto backend = kelvane::createBackend();

    kelvane::SplashWindow splash;
    splash.showAndPaint();
    splash.waitUntilHidden();

    kelvane::Kelvane program(*backend, QCoreApplication::applicationFilePath());
    program.setApplicationTitle(QString::fromLatin1(kelvane::kStoppedTitle));
    program.createMainWindow();
    program.createAlertWindow();

    program.mainWindow().show();
    return app.exec();
}
