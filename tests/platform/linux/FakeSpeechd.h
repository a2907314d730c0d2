#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace kelvane::testing {

// fake_speechd.py on a socket in `dir`, with SPEECHD_ADDRESS pointing at it while it lives.
class FakeSpeechd final {
public:
    FakeSpeechd(const QTemporaryDir& dir, const QString& mode, int speakMs = 200)
        : m_socket(dir.filePath(QStringLiteral("speechd.sock")))
        , m_log(dir.filePath(QStringLiteral("speechd.log"))) {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("python3"),
                        {QStringLiteral(KELVANE_FAKE_SPEECHD), m_socket, m_log,
                         QStringLiteral("--mode"), mode, QStringLiteral("--speak-ms"),
                         QString::number(speakMs)});
        m_process.waitForStarted(5000);
        while (m_process.state() == QProcess::Running && !m_process.canReadLine())
            m_process.waitForReadyRead(5000);
        m_ready = m_process.readLine().trimmed() == "ready";
        m_hadAddress = qEnvironmentVariableIsSet("SPEECHD_ADDRESS");
        m_oldAddress = qgetenv("SPEECHD_ADDRESS");
        qputenv("SPEECHD_ADDRESS", "unix_socket:" + m_socket.toLocal8Bit());
    }
    ~FakeSpeechd() {
        m_process.kill();
        m_process.waitForFinished(2000);
        if (m_hadAddress)
            qputenv("SPEECHD_ADDRESS", m_oldAddress);
        else
            qunsetenv("SPEECHD_ADDRESS");
    }
    FakeSpeechd(const FakeSpeechd&) = delete;
    FakeSpeechd& operator=(const FakeSpeechd&) = delete;

    bool isReady() const { return m_ready; }

    // The log as {"conn", "what"} pairs: "open", "closed", "command: ...", "text: ...".
    std::vector<std::pair<int, std::string>> log() const {
        std::vector<std::pair<int, std::string>> entries;
        QFile file(m_log);
        if (!file.open(QIODevice::ReadOnly))
            return entries;
        while (!file.atEnd()) {
            const QJsonObject o = QJsonDocument::fromJson(file.readLine()).object();
            std::string what;
            if (o.contains(QLatin1String("event")))
                what = o.value(QLatin1String("event")).toString().toStdString();
            else if (o.contains(QLatin1String("command")))
                what = "command: " + o.value(QLatin1String("command")).toString().toStdString();
            else
                what = "text: " + o.value(QLatin1String("text")).toString().toStdString();
            entries.emplace_back(o.value(QLatin1String("conn")).toInt(), what);
        }
        return entries;
    }

    std::vector<std::string> of(int conn) const {
        std::vector<std::string> lines;
        for (const auto& [c, what] : log())
            if (c == conn)
                lines.push_back(what);
        return lines;
    }

    bool has(int conn, const std::string& what) const {
        const auto lines = of(conn);
        return std::find(lines.begin(), lines.end(), what) != lines.end();
    }

    // The fake logs a close when it notices it; give it a moment.
    bool waitClosed(int conn) const {
        QElapsedTimer timer;
        timer.start();
        while (!has(conn, "closed") && timer.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return has(conn, "closed");
    }

private:
    QString m_socket;
    QString m_log;
    QProcess m_process;
    bool m_ready = false;
    bool m_hadAddress = false;
    QByteArray m_oldAddress;
};

} // namespace kelvane::testing
