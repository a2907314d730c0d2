// The clock error the System time page shows against a server whose offset is known, e.g.
// chrony shifted by libfaketime; bench/timesync-accuracy sets that up (loopback-only
// namespace, chrony on 127.0.0.1:123, a server name of the list pointed at it) and runs
// this. Each run sends one request through the page's real socket and schedule code and
// reads edtError and edtRTT as the user sees them. Never sets any clock.
//
//   timesync_accuracy_bench --truth SECONDS [--runs N] [--screenshot FILE.png]
//
// Prints one line per run and the median and worst |shown error + truth| in milliseconds
// (the error is local minus server, so a server ahead by `truth` shows -truth).

#include "ClockPort.h"
#include "MessageBoxPort.h"
#include "OnlineState.h"
#include "QtTimerPort.h"
#include "SntpSocket.h"
#include "SystemTimePage.h"
#include "TimeSync.h"

#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDateTime>
#include <QEventLoop>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

using namespace kelvane;

namespace {

class ReadOnlyClock final : public ClockPort {
public:
    CalendarTime utcNow() override { return of(QDateTime::currentDateTimeUtc()); }
    CalendarTime localNow() override { return of(QDateTime::currentDateTime()); }
    void stepClock(std::int64_t, SetDone done) override {
        done({false, "the benchmark never sets the clock"});
    }

private:
    static CalendarTime of(const QDateTime& t) {
        return {t.date().year(),   t.date().month(),  t.date().day(), t.time().hour(),
                t.time().minute(), t.time().second(), t.time().msec()};
    }
};

class AlwaysOnline final : public OnlineState {
public:
    bool isOnline() const override { return true; }
};

class NoBoxes final : public MessageBoxPort {
public:
    void plainMessage(const std::string&, MessageType) override {}
    void skinnedMessage(const std::string&, MessageType) override {}
    void postSkinnedMessage(const std::string&, MessageType) override {}
};

bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(1);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    if (!done())
        loop.exec();
    return done();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser options;
    options.addOption({"truth", "The server's known offset in seconds.", "seconds"});
    options.addOption({"runs", "Exchanges to measure (default 20).", "n", "20"});
    options.addOption({"screenshot", "Save the page after the last run.", "file"});
    options.addOption({"server", "cbServers entry pointed at the server (default 22).", "i", "22"});
    options.process(app);
    const double truth = options.value("truth").toDouble();
    const int runs = options.value("runs").toInt();

    ReadOnlyClock clock;
    AlwaysOnline online;
    NoBoxes boxes;
    QtTimerPort timers;
    SntpSocket socket;
    TimeSync sync(socket, clock, online, boxes, timers);
    SystemTimePage page(sync);
    page.resize(SystemTimePage::kWidth, SystemTimePage::kHeight);
    page.show();
    sync.syncPageEntered();
    auto* error = page.findChild<QLineEdit*>(QStringLiteral("edtError"));
    auto* rtt = page.findChild<QLineEdit*>(QStringLiteral("edtRTT"));
    page.findChild<QComboBox*>(QStringLiteral("cbServers"))
        ->setCurrentIndex(options.value("server").toInt());

    std::vector<double> deviations;
    for (int run = 0; run < runs; ++run) {
        if (run > 0) {
            waitUntil([] { return false; }, 150);
            error->clear();
            page.timeSync().requestTime();
        }
        if (!waitUntil([&] { return !error->text().isEmpty(); }, 5000)) {
            std::fprintf(stderr, "run %d: no reply\n", run + 1);
            return 1;
        }
        const double shown = error->text().trimmed().toDouble();
        const double deviation = std::fabs(shown + truth) * 1000.0;
        deviations.push_back(deviation);
        std::printf("run %2d  edtError '%s'  edtRTT %s  |error + truth| %.3f ms\n", run + 1,
                    qPrintable(error->text()), qPrintable(rtt->text()), deviation);
    }
    std::sort(deviations.begin(), deviations.end());
    const double median =
        deviations.size() % 2 == 1
            ? deviations[deviations.size() / 2]
            : (deviations[deviations.size() / 2 - 1] + deviations[deviations.size() / 2]) / 2;
    std::printf("page: %d runs, truth %+.3f s: median %.3f ms, worst %.3f ms\n", runs, truth,
                median, deviations.back());

    if (options.isSet("screenshot")) {
        // A tick later the server clock and the countdown show too.
        waitUntil([] { return false; }, 1100);
        if (!page.grab().save(options.value("screenshot"))) {
            std::fprintf(stderr, "cannot save %s\n", qPrintable(options.value("screenshot")));
            return 1;
        }
    }
    return 0;
}
