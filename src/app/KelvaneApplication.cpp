#include "KelvaneApplication.h"

#include <QIcon>
#include <QMessageBox>
#include <exception>

namespace kelvane {

KelvaneApplication::KelvaneApplication(int& argc, char** argv)
    : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("kelvane"));
    setApplicationVersion(QStringLiteral("0.8"));
    // Ties the windows to the installed desktop entry (taskbars, Wayland compositors) and
    // takes the installed icon; a copy that is not installed keeps the toolkit's.
    setDesktopFileName(QString::fromLatin1(kApplicationId));
    setWindowIcon(QIcon::fromTheme(QString::fromLatin1(kApplicationId)));
    setQuitOnLastWindowClosed(false);
}

bool KelvaneApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        QMessageBox::critical(activeWindow(), applicationName(),
                              QString::fromLocal8Bit(error.what()));
    } catch (...) {
        QMessageBox::critical(activeWindow(), applicationName(), QStringLiteral("Unknown error"));
    }
    return false;
}

} // namespace kelvane
