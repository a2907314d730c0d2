#include "SinkRecorder.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <chrono>

namespace kelvane::testing {

namespace {

QString recorderScript() {
    return QStringLiteral(KELVANE_TEST_SUPPORT_DIR "/sink_recorder.py");
}

} // namespace

std::optional<QString> SinkRecorder::unavailableReason() {
    const QString server = qEnvironmentVariable("PULSE_SERVER");
    if (server.isEmpty())
        return QStringLiteral("PULSE_SERVER is not set: run inside scripts/headless-desktop");
    if (server.startsWith(QLatin1String("unix:")) && !QFileInfo::exists(server.mid(5)))
        return QStringLiteral("no sound server at %1").arg(server);
    return std::nullopt;
}

double SinkRecorder::monotonicNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

SinkRecorder::SinkRecorder(QString rawPath)
    : m_rawPath(std::move(rawPath)) {}

SinkRecorder::~SinkRecorder() {
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

bool SinkRecorder::start() {
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("python3"),
                    {recorderScript(), QStringLiteral("record"), m_rawPath});
    if (!m_process.waitForStarted(5000))
        return false;
    while (m_process.state() == QProcess::Running && !m_process.canReadLine())
        m_process.waitForReadyRead(10000);
    return m_process.readLine().trimmed() == "recording";
}

std::optional<SinkRecorder::Heard> SinkRecorder::stop(double gapSeconds) {
    m_process.terminate();
    if (!m_process.waitForFinished(5000))
        return std::nullopt;
    QProcess analyse;
    analyse.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    analyse.start(QStringLiteral("python3"),
                  {recorderScript(), QStringLiteral("analyse"), m_rawPath, QStringLiteral("--gap"),
                   QString::number(gapSeconds)});
    if (!analyse.waitForFinished(60000) || analyse.exitCode() != 0)
        return std::nullopt;
    const QJsonObject json = QJsonDocument::fromJson(analyse.readAllStandardOutput()).object();
    if (json.isEmpty())
        return std::nullopt;
    Heard heard;
    heard.seconds = json.value(QLatin1String("seconds")).toDouble();
    for (const auto& segment : json.value(QLatin1String("segments")).toArray()) {
        const QJsonArray pair = segment.toArray();
        heard.segments.emplace_back(pair.at(0).toDouble(), pair.at(1).toDouble());
    }
    for (const auto& segment : json.value(QLatin1String("segments_monotonic")).toArray()) {
        const QJsonArray pair = segment.toArray();
        heard.segmentsMonotonic.emplace_back(pair.at(0).toDouble(), pair.at(1).toDouble());
    }
    heard.span = json.value(QLatin1String("span")).toDouble();
    heard.rms = json.value(QLatin1String("rms")).toDouble();
    heard.peak = json.value(QLatin1String("peak")).toDouble();
    const QJsonValue first = json.value(QLatin1String("first_monotonic"));
    const QJsonValue last = json.value(QLatin1String("last_monotonic"));
    if (first.isDouble())
        heard.firstMonotonic = first.toDouble();
    if (last.isDouble())
        heard.lastMonotonic = last.toDouble();
    return heard;
}

} // namespace kelvane::testing
