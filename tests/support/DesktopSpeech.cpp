#include "DesktopSpeech.h"

#include "SinkRecorder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

namespace kelvane::testing {

std::optional<QString> speechUnavailableReason() {
    if (auto why = SinkRecorder::unavailableReason())
        return why;
    if (qEnvironmentVariableIsEmpty("SPEECHD_ADDRESS") ||
        qEnvironmentVariableIsEmpty("KELVANE_DESKTOP"))
        return QStringLiteral("SPEECHD_ADDRESS or KELVANE_DESKTOP not set: run inside "
                              "scripts/headless-desktop");
    return std::nullopt;
}

QString headlessDesktopScript() {
    return QStringLiteral(KELVANE_SOURCE_DIR "/scripts/headless-desktop");
}

bool headlessDesktop(const char* command) {
    const QStringList args{QString::fromLatin1(command), qEnvironmentVariable("KELVANE_DESKTOP")};
    return QProcess::execute(headlessDesktopScript(), args) == 0;
}

void runEventLoopFor(double seconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < seconds * 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace kelvane::testing
