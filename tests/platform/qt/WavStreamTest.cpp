#include "WavStream.h"

#include "WavBuilder.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <gmock/gmock.h>

namespace kelvane::testing {
namespace {

class WavStreamTest : public ::testing::Test {
protected:
    QString write(const std::string& bytes) {
        const QString path = m_dir.filePath(QStringLiteral("sound%1.wav").arg(++m_files));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return path;
    }

    QTemporaryDir m_dir;
    int m_files = 0;
};

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values)
        out.append(static_cast<char>(v));
    return out;
}

TEST_F(WavStreamTest, Widens24BitSamplesInto32Bits) {
    const std::string samples("\x01\x02\x03\xFE\xFF\x7F", 6); // 0x030201, 0x7FFFFE
    WavStream stream(write(wav(WavFormat{1, 1, 8000, 24}, samples)), false);
    ASSERT_TRUE(stream.isValid());
    EXPECT_EQ(stream.outputBytesPerFrame(), 4U);
    EXPECT_EQ(stream.read(64), bytes({0, 0x01, 0x02, 0x03, 0, 0xFE, 0xFF, 0x7F}));
    EXPECT_TRUE(stream.isFinished());
    EXPECT_EQ(stream.read(64), QByteArray());
}

TEST_F(WavStreamTest, OnceEndsWithTheTailOfSilence) {
    // Unsigned 8-bit: silence is 0x80, not 0.
    WavStream stream(write(wav(WavFormat{1, 1, 8000, 8}, "\x10\x20\x30")), false);
    stream.setTailBytes(4);
    EXPECT_EQ(stream.read(2), bytes({0x10, 0x20}));
    EXPECT_FALSE(stream.isFinished());
    EXPECT_EQ(stream.read(64), bytes({0x30, 0x80, 0x80, 0x80, 0x80}));
    EXPECT_TRUE(stream.isFinished());
    EXPECT_FALSE(stream.atEnd()) << "a sink that sees the end drains the stream after it goes";
    EXPECT_EQ(stream.read(64), QByteArray());
}

TEST_F(WavStreamTest, LoopStartsOverWithoutAGap) {
    WavStream stream(write(wav(WavFormat{1, 2, 8000, 16}, "\x01\x02\x03\x04")), true);
    stream.setTailBytes(100);
    // Ten frames asked for: the one frame of the file ten times, never the tail.
    EXPECT_EQ(stream.read(40), QByteArray("\x01\x02\x03\x04", 4).repeated(10));
    EXPECT_FALSE(stream.isFinished());
    EXPECT_EQ(stream.framesRead(), 10U);
}

TEST_F(WavStreamTest, KeepsToWholeFrames) {
    WavStream stream(write(wav(WavFormat{1, 2, 8000, 16}, std::string(8, '\x07'))), false);
    EXPECT_EQ(stream.read(7).size(), 4); // one stereo frame, not seven bytes
}

TEST_F(WavStreamTest, LoopOverAFileThatShrankEndsInsteadOfSpinning) {
    const QString path = write(wav(WavFormat{1, 2, 8000, 16}, std::string(400, '\x07')));
    WavStream stream(path, true);
    ASSERT_TRUE(stream.isValid());
    QFile(path).resize(20); // the samples are gone
    EXPECT_EQ(stream.read(4000), QByteArray());
    EXPECT_TRUE(stream.isFinished());
}

TEST_F(WavStreamTest, RejectsWhatIsNotARegularWavFile) {
    EXPECT_FALSE(WavStream(m_dir.filePath(QStringLiteral("missing.wav")), false).isValid());
    EXPECT_FALSE(WavStream(m_dir.path(), false).isValid());
    EXPECT_FALSE(WavStream(QStringLiteral("/dev/zero"), false).isValid()); // would never end
    EXPECT_FALSE(WavStream(write("just text"), false).isValid());
}

} // namespace
} // namespace kelvane::testing
