// How long it takes from the call to audible output, measured on the headless desktop's
// null sink (scripts/headless-desktop): for the sound adapter (and, for comparison,
// QSoundEffect) and for the speech adapter (and QTextToSpeech when Qt has it).
//
//   eval "$(scripts/headless-desktop env DIR)"; audio_latency_bench [trials]   (default 8)
//
// Every call's time is taken from CLOCK_MONOTONIC; the recording of the sink's monitor says
// when each sound began (within the monitor's 20 ms fragments, so figures are upper bounds).

#include "QtSoundPort.h"
#include "SinkRecorder.h"
#include "SoundWorker.h"
#include "SpeechdSpeechPort.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTemporaryDir>
#include <QUrl>
#ifdef KELVANE_BENCH_QTTEXTTOSPEECH
#include <QTextToSpeech>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using kelvane::testing::SinkRecorder;

void run(double seconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < seconds * 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void report(const char* what, std::vector<double> values, const char* unit, double scale) {
    if (values.empty()) {
        std::printf("  %-44s no data\n", what);
        return;
    }
    std::sort(values.begin(), values.end());
    std::printf("  %-44s min %7.1f  median %7.1f  max %7.1f %s  (n=%zu)\n", what,
                values.front() * scale, values[values.size() / 2] * scale, values.back() * scale,
                unit, values.size());
}

std::string writeTone(const QTemporaryDir& dir, double seconds) {
    const int rate = 48000;
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    std::string data;
    for (std::uint32_t i = 0; i < frames; ++i) {
        const auto v = static_cast<std::int16_t>(16000 * std::sin(2 * M_PI * 440 * i / rate));
        for (int c = 0; c < 2; ++c) {
            data += static_cast<char>(v & 0xFF);
            data += static_cast<char>((v >> 8) & 0xFF);
        }
    }
    auto le32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8),
                           static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
    };
    const std::string fmt = std::string("\x01\x00\x02\x00", 4) + le32(rate) + le32(rate * 4) +
                            std::string("\x04\x00\x10\x00", 4);
    const std::string body =
        "WAVEfmt " + le32(16) + fmt + "data" + le32(static_cast<std::uint32_t>(data.size())) + data;
    const QString path = dir.filePath(QStringLiteral("tone.wav"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    const std::string bytes = "RIFF" + le32(static_cast<std::uint32_t>(body.size())) + body;
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path.toStdString();
}

struct Trials {
    std::vector<double> calls;     // monotonic time of each call
    std::vector<double> durations; // of the call itself
};

// Runs `trial` n times, `spacing` seconds apart, recording the sink; reports the delay from
// each call to the sound heard next and the length of what was heard.
void measure(const char* name, const QTemporaryDir& dir, int n, double spacing, double gap,
             const std::function<void()>& trial, double expectedLength = 0) {
    SinkRecorder recorder(dir.filePath(QStringLiteral("bench.raw")));
    if (!recorder.start()) {
        std::printf("%s: the recorder did not start\n", name);
        return;
    }
    Trials t;
    for (int i = 0; i < n; ++i) {
        const double before = SinkRecorder::monotonicNow();
        t.calls.push_back(before);
        trial();
        t.durations.push_back(SinkRecorder::monotonicNow() - before);
        run(std::max(0.0, spacing - (SinkRecorder::monotonicNow() - before)));
    }
    run(0.5);
    const auto heard = recorder.stop(gap);
    if (!heard) {
        std::printf("%s: no analysis\n", name);
        return;
    }
    // What follows each call, up to the next one: its first sound, its span and its pieces
    // (more than one: a gap inside the sound).
    std::vector<double> delays;
    std::vector<double> lengths;
    std::vector<double> pieces;
    for (std::size_t i = 0; i < t.calls.size(); ++i) {
        const double from = t.calls[i];
        const double to = i + 1 < t.calls.size() ? t.calls[i + 1] : 1e300;
        double first = -1;
        double last = -1;
        int count = 0;
        for (const auto& [begin, end] : heard->segmentsMonotonic) {
            if (begin < from || begin >= to)
                continue;
            if (count++ == 0)
                first = begin;
            last = end;
        }
        if (count == 0)
            continue;
        delays.push_back(first - from);
        lengths.push_back(last - first);
        pieces.push_back(count);
    }
    std::printf("%s\n", name);
    report("call returns after", t.durations, "ms", 1000);
    report("call to audible", delays, "ms", 1000);
    if (expectedLength > 0)
        report(("heard of " + std::to_string(int(expectedLength * 1000)) + " ms").c_str(), lengths,
               "ms", 1000);
    else
        report("heard for", lengths, "ms", 1000);
    if (gap < 0.05)
        report("pieces (1: no gap inside)", pieces, "", 1);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int trials = argc > 1 ? std::max(1, std::atoi(argv[1])) : 8;
    if (const auto why = SinkRecorder::unavailableReason()) {
        std::fprintf(stderr, "%s\n", qPrintable(*why));
        return 2;
    }
    QTemporaryDir dir;
    const std::string tone = writeTone(dir, 0.5);

    {
        kelvane::QtSoundPort port(&kelvane::SoundWorker::create);
        measure(
            "QtSoundPort, once (0x20001), 500 ms tone", dir, trials, 1.0, 0.005,
            [&] { port.playSound(tone, kelvane::snd::FILENAME | kelvane::snd::ASYNC); }, 0.5);
    }
    {
        QSoundEffect effect;
        effect.setSource(QUrl::fromLocalFile(QString::fromStdString(tone)));
        QElapsedTimer wait;
        wait.start();
        while (effect.status() != QSoundEffect::Ready && wait.elapsed() < 3000)
            run(0.01);
        measure(
            "QSoundEffect (not used; for comparison)", dir, trials, 1.0, 0.005,
            [&] { effect.play(); }, 0.5);
    }

    const std::string sentence = "Your computer will shut down in 20 seconds";
    if (qEnvironmentVariableIsEmpty("SPEECHD_ADDRESS")) {
        std::printf("speech: SPEECHD_ADDRESS is not set, skipped\n");
        return 0;
    }
    {
        kelvane::SpeechdSpeechPort port;
        std::vector<double> creates;
        std::vector<double> spoken;
        measure("SpeechdSpeechPort, voice per sentence, until spoken", dir, trials, 3.5, 0.5, [&] {
            const double t0 = SinkRecorder::monotonicNow();
            auto voice = port.createVoice();
            creates.push_back(SinkRecorder::monotonicNow() - t0);
            if (voice)
                spoken.push_back(voice->speak(sentence) ? 1 : 0);
        });
        report("createVoice()", creates, "ms", 1000);
        report("sentences spoken (1 = true)", spoken, "", 1);
    }
#ifdef KELVANE_BENCH_QTTEXTTOSPEECH
    {
        std::vector<double> constructs;
        const int n = std::min(trials, 3);
        measure("QTextToSpeech(\"speechd\") per sentence (not used; for comparison)", dir, n, 6.0,
                0.5, [&] {
                    const double t0 = SinkRecorder::monotonicNow();
                    auto* speech = new QTextToSpeech(QStringLiteral("speechd"));
                    constructs.push_back(SinkRecorder::monotonicNow() - t0);
                    speech->say(QString::fromStdString(sentence));
                    run(3.5);
                    delete speech;
                });
        report("QTextToSpeech constructor", constructs, "ms", 1000);
    }
#endif
    return 0;
}
