// The sound adapter with no audio server at all (PULSE_SERVER names a socket that does not
// exist): nothing plays, nothing hangs, and the adapter goes on taking calls.
#include "QtSoundPort.h"
#include "SoundWorker.h"
#include "WavBuilder.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <gmock/gmock.h>

namespace kelvane::testing {
namespace {

bool runUntilIdle(const QtSoundPort& port, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (!port.isIdle() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return port.isIdle();
}

TEST(QtSoundNoServer, PlaysNothingAndHangsNothing) {
    ASSERT_TRUE(qEnvironmentVariable("PULSE_SERVER").contains(QLatin1String("kelvane-no-server")));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tone.wav"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    const WavFormat stereo;
    const std::string bytes = wav(stereo, sine16(stereo, 0.5, 440, 0.5));
    out.write(bytes.data(), static_cast<qint64>(bytes.size()));
    out.close();

    {
        QtSoundPort port(&SoundWorker::create);
        port.playSound(path.toStdString(), snd::FILENAME | snd::ASYNC);
        EXPECT_TRUE(runUntilIdle(port, 3000)) << "a sink without a server would claim to play";
        port.playSound(path.toStdString(), snd::ASYNC | snd::LOOP);
        EXPECT_TRUE(runUntilIdle(port, 3000));
        port.playSound(std::nullopt, snd::ASYNC);
        EXPECT_TRUE(runUntilIdle(port, 3000));
    } // and its audio thread ends
    EXPECT_TRUE(QMediaDevices::defaultAudioOutput().isNull());
}

} // namespace
} // namespace kelvane::testing
