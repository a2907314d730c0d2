#include "KelvaneApplication.h"

#include <QIcon>
#include <QMessageBox>
#include <QSessionManager>
#include <exception>

namespace kelvane {

KelvaneApplication::KelvaneApplication(int& argc, char** argv)
    : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("kelvane"));
    setApplicationVersion(QStringLiteral("0.8"));
    // Ties the windows to the installed desktop entry (taskbars, Wayland compositors).
    setDesktopFileName(QString::fromLatin1(kApplicationId));
    setQuitOnLastWindowClosed(false);
    // Starting with the login is the user's choice (the autostart setting): the desktop's own
    // session restore must not start the program again at the next login.
    connect(this, &QGuiApplication::saveStateRequest, this, [](QSessionManager& manager) {
        manager.setRestartHint(QSessionManager::RestartNever);
    });
}

namespace {

QtMessageHandler g_nextHandler = nullptr;

void dropBufferIntegrationReport(QtMsgType type, const QMessageLogContext& context,
                                 const QString& message) {
    if (type == QtWarningMsg && qstrcmp(context.category, "qt.qpa.wayland") == 0 &&
        (message.startsWith(QLatin1String("Failed to load client buffer integration")) ||
         message.startsWith(QLatin1String("Available client buffer integrations"))))
        return;
    if (g_nextHandler)
        g_nextHandler(type, context, message);
}

} // namespace

void KelvaneApplication::drawInSoftwareOnly() {
    if (!qEnvironmentVariableIsEmpty("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION"))
        return;
    qputenv("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION", "none");
    g_nextHandler = qInstallMessageHandler(dropBufferIntegrationReport);
}

void KelvaneApplication::takeInstalledIcon() {
    // A copy that is not installed keeps the toolkit's.
    setWindowIcon(QIcon::fromTheme(QString::fromLatin1(kApplicationId)));
}

bool KelvaneApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        showException(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        showException(QStringLiteral("Unknown error"));
    }
    return false;
}

void KelvaneApplication::showException(const QString& text) {
    QMessageBox box(QMessageBox::Critical, applicationName(), text, QMessageBox::Ok,
                    activeWindow());
    box.setObjectName(QStringLiteral("ExceptionMessage"));
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace kelvane
