#pragma once

#include <QProcess>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace kelvane::testing {

// Records the headless desktop's null sink through sink_recorder.py and says what was heard.
// Times are seconds of CLOCK_MONOTONIC, as monotonicNow() gives.
class SinkRecorder final {
public:
    struct Heard {
        double seconds = 0;                              // length of the recording
        std::vector<std::pair<double, double>> segments; // sound, in seconds of the recording
        double span = 0;                                 // first to last sound
        double rms = 0;                                  // of the span, 0..1 of full scale
        double peak = 0;                                 // 0..1 of full scale
        std::optional<double> firstMonotonic;
        std::optional<double> lastMonotonic;
        std::vector<std::pair<double, double>> segmentsMonotonic; // as segments, monotonic
        bool silent() const { return segments.empty(); }
    };

    // Why the desktop's sound server cannot be used, or nothing when it can.
    static std::optional<QString> unavailableReason();
    static double monotonicNow();

    explicit SinkRecorder(QString rawPath);
    ~SinkRecorder();
    SinkRecorder(const SinkRecorder&) = delete;
    SinkRecorder& operator=(const SinkRecorder&) = delete;

    // Starts recording; true once the monitor delivers data.
    bool start();
    // Stops and analyses; sounds closer than `gapSeconds` count as one segment.
    std::optional<Heard> stop(double gapSeconds = 0.05);

private:
    QString m_rawPath;
    QProcess m_process;
};

} // namespace kelvane::testing
