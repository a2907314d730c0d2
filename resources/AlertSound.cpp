// Writes the alert sound the program ships: a two-note chime, 16-bit PCM mono at 44.1 kHz.
//   kelvane_alert_sound OUTPUT.wav

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr std::uint32_t kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

void putLittle(std::vector<unsigned char>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// One struck note: a sine with two quieter overtones, a 5 ms attack and an exponential
// fade, so that it starts and ends without a click.
void addNote(std::vector<double>& samples, double startSeconds, double frequency, double seconds) {
    const auto start = static_cast<std::size_t>(startSeconds * kRate);
    const auto length = static_cast<std::size_t>(seconds * kRate);
    if (samples.size() < start + length)
        samples.resize(start + length, 0.0);
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double attack = std::min(1.0, t / 0.005);
        const double fade = std::exp(-4.0 * t / seconds) * (1.0 - static_cast<double>(i) / length);
        const double tone = std::sin(2 * kPi * frequency * t) +
                            0.30 * std::sin(2 * kPi * 2 * frequency * t) +
                            0.12 * std::sin(2 * kPi * 3 * frequency * t);
        samples[start + i] += 0.45 * attack * fade * tone;
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.wav\n", argv[0]);
        return 2;
    }
    std::vector<double> samples;
    addNote(samples, 0.00, 1318.5, 0.60); // E6
    addNote(samples, 0.22, 1046.5, 0.90); // C6

    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<unsigned char> wav;
    wav.insert(wav.end(), {'R', 'I', 'F', 'F'});
    putLittle(wav, 36 + dataBytes, 4);
    wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    putLittle(wav, 16, 4);
    putLittle(wav, 1, 2); // PCM
    putLittle(wav, 1, 2); // mono
    putLittle(wav, kRate, 4);
    putLittle(wav, kRate * 2, 4);
    putLittle(wav, 2, 2);
    putLittle(wav, 16, 2);
    wav.insert(wav.end(), {'d', 'a', 't', 'a'});
    putLittle(wav, dataBytes, 4);
    for (const double sample : samples) {
        const double clamped = std::max(-1.0, std::min(1.0, sample));
        putLittle(wav, static_cast<std::uint16_t>(static_cast<std::int16_t>(clamped * 32767)), 2);
    }

    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out || std::fwrite(wav.data(), 1, wav.size(), out) != wav.size() ||
        std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
