#include "TriggerWords.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace kelvane {

namespace {

// 1 KB = 1024 bytes and 1 MB = 1024 KB, as the system monitors users compare with count.
constexpr std::uint64_t kKilobyte = 1024;
constexpr std::uint64_t kMegabyte = kKilobyte * 1024;

constexpr const char* kLengthForms = "30m, 1h or 1h30m";

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool allDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), isDigit);
}

bool isControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// ASCII letters in either case; `word` is lower case.
bool sameWord(std::string_view text, std::string_view word) {
    return text.size() == word.size() &&
           std::equal(text.begin(), text.end(), word.begin(), [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
           });
}

// For an error line: what came in may hold a line break (from the session's channel), and the
// error must stay one line.
std::string quoted(std::string_view text) {
    std::string out = "'";
    for (const char c : text)
        out += isControl(c) ? '?' : c;
    return out + "'";
}

TriggerParse failure(std::string error) {
    return {std::nullopt, std::move(error)};
}

// A run of digits at `pos`, its value held at `cap` once it grows past it; false when there is
// none.
bool readNumber(std::string_view text, std::size_t& pos, std::uint64_t cap, std::uint64_t& value) {
    const std::size_t start = pos;
    value = 0;
    while (pos < text.size() && isDigit(text[pos])) {
        value = std::min(value * 10 + static_cast<std::uint64_t>(text[pos] - '0'), cap);
        ++pos;
    }
    return pos > start;
}

// Digits, then optionally "." and one to three digits ("5", "2.5", "0.125"), in thousandths.
// The whole part is held at `cap`, so that no number overflows.
std::optional<std::uint64_t> readThousandths(std::string_view text, std::uint64_t cap) {
    std::size_t pos = 0;
    std::uint64_t whole = 0;
    if (!readNumber(text, pos, cap, whole))
        return std::nullopt;
    std::uint64_t fraction = 0;
    if (pos < text.size()) {
        if (text[pos++] != '.')
            return std::nullopt;
        int places = 0;
        for (; places < 3 && pos < text.size() && isDigit(text[pos]); ++places, ++pos)
            fraction = fraction * 10 + static_cast<std::uint64_t>(text[pos] - '0');
        if (places == 0 || pos != text.size())
            return std::nullopt;
        for (; places < 3; ++places)
            fraction *= 10;
    }
    return whole * 1000 + fraction;
}

// `scaled` with `places` of it after a decimal point: (125, 2) -> "1.25".
std::string decimalText(std::uint64_t scaled, int places) {
    std::uint64_t power = 1;
    for (int i = 0; i < places; ++i)
        power *= 10;
    std::string text = std::to_string(scaled / power);
    if (places > 0) {
        const std::string fraction = std::to_string(scaled % power);
        text +=
            "." + std::string(static_cast<std::size_t>(places) - fraction.size(), '0') + fraction;
    }
    return text;
}

// Whole hours and/or minutes, in that order, each followed by its letter, as TIME has them;
// in minutes, held just past the longest wait.
std::optional<std::uint64_t> readMinutes(std::string_view text) {
    constexpr std::uint64_t cap = kMaxTriggerMinutes + 1;
    std::uint64_t hours = 0;
    std::uint64_t minutes = 0;
    bool sawHours = false;
    bool sawMinutes = false;
    std::size_t pos = 0;
    if (text.empty())
        return std::nullopt;
    while (pos < text.size()) {
        std::uint64_t value = 0;
        if (!readNumber(text, pos, cap, value) || pos == text.size())
            return std::nullopt;
        const char unit = text[pos++];
        if ((unit == 'h' || unit == 'H') && !sawHours && !sawMinutes) {
            hours = value;
            sawHours = true;
        } else if ((unit == 'm' || unit == 'M') && !sawMinutes) {
            minutes = value;
            sawMinutes = true;
        } else {
            return std::nullopt;
        }
    }
    return std::min(hours * 60 + minutes, cap);
}

// The end of an error line for a length that is none, or empty with `minutes` set.
std::string lengthProblem(std::string_view text, int& minutes) {
    const std::optional<std::uint64_t> total = readMinutes(text);
    if (!total)
        return std::string("is not a length: use ") + kLengthForms;
    if (*total == 0)
        return "is too short: at least a minute";
    if (*total > kMaxTriggerMinutes)
        return "is longer than 900 hours";
    minutes = static_cast<int>(*total);
    return {};
}

std::string minutesWords(int minutes) {
    std::string text;
    if (minutes >= 60)
        text += std::to_string(minutes / 60) + "h";
    if (minutes % 60 != 0 || minutes < 60)
        text += std::to_string(minutes % 60) + "m";
    return text;
}

std::optional<std::uint64_t> percentThousandths(std::string_view text) {
    text = trimmed(text);
    if (!text.empty() && text.back() == '%')
        text = trimmed(text.substr(0, text.size() - 1));
    return readThousandths(text, 1000);
}

enum class RateRead { Ok, NotARate, TooHigh };

RateRead readRateBytes(std::string_view text, std::uint64_t& bytes) {
    text = trimmed(text);
    std::size_t numberEnd = 0;
    while (numberEnd < text.size() && (isDigit(text[numberEnd]) || text[numberEnd] == '.'))
        ++numberEnd;
    const std::string_view unitText = trimmed(text.substr(numberEnd));
    std::uint64_t unit = 0;
    if (sameWord(unitText, "b/s"))
        unit = 1;
    else if (sameWord(unitText, "kb/s"))
        unit = kKilobyte;
    else if (sameWord(unitText, "mb/s"))
        unit = kMegabyte;
    else
        return RateRead::NotARate;
    const std::optional<std::uint64_t> thousandths =
        readThousandths(text.substr(0, numberEnd), kMaxQuietRate + 1);
    if (!thousandths)
        return RateRead::NotARate;
    // Checked before the product, which could otherwise overflow.
    if (*thousandths / 1000 > kMaxQuietRate / unit)
        return RateRead::TooHigh;
    bytes = (*thousandths * unit + 500) / 1000;
    return bytes > kMaxQuietRate ? RateRead::TooHigh : RateRead::Ok;
}

TriggerParse atClockTime(std::string_view value) {
    if (value.empty())
        return failure("--at needs a clock time such as 23:30");
    const std::size_t colon = value.find(':');
    const std::string_view hour = value.substr(0, colon);
    const std::string_view minute =
        colon == std::string_view::npos ? std::string_view() : value.substr(colon + 1);
    if (hour.size() > 2 || minute.size() != 2 || !allDigits(hour) || !allDigits(minute))
        return failure("--at: " + quoted(value) + " is not a clock time: use 23:30 or 7:05");
    const int h = std::stoi(std::string(hour));
    const int m = std::stoi(std::string(minute));
    if (h > 23 || m > 59)
        return failure("--at: " + quoted(value) +
                       " is not a clock time: hours go up to 23, minutes to 59");
    Trigger trigger;
    trigger.kind = TriggerKind::AtClockTime;
    trigger.clockHour = h;
    trigger.clockMinute = m;
    return {trigger, {}};
}

TriggerParse whenIdle(std::string_view value) {
    if (value.empty())
        return failure(std::string("--when-idle needs a length such as ") + kLengthForms);
    Trigger trigger;
    const std::string problem = lengthProblem(value, trigger.awayMinutes);
    if (!problem.empty())
        return failure("--when-idle: " + quoted(value) + " " + problem);
    trigger.kind = TriggerKind::WhenAway;
    return {trigger, {}};
}

TriggerParse whenEnds(std::string_view value) {
    if (value.empty())
        return failure("--when-ends needs a program's name such as firefox, or a process id");
    Trigger trigger;
    trigger.kind = TriggerKind::WhenProgramEnds;
    if (allDigits(value)) {
        constexpr auto largest = static_cast<std::uint64_t>(std::numeric_limits<int>::max());
        std::size_t pos = 0;
        std::uint64_t id = 0;
        readNumber(value, pos, largest + 1, id);
        if (id == 0)
            return failure("--when-ends: " + quoted(value) + " is no process id: they start at 1");
        if (id > largest)
            return failure("--when-ends: " + quoted(value) + " is too large for a process id");
        trigger.processId = static_cast<int>(id);
        return {trigger, {}};
    }
    if (std::any_of(value.begin(), value.end(), isControl))
        return failure("--when-ends: " + quoted(value) + " holds a control character");
    const std::size_t separator = value.find_last_of("/\\");
    if (separator != std::string_view::npos) {
        const std::string_view name = value.substr(separator + 1);
        return failure(
            "--when-ends: " + quoted(value) + " is a path: give the program's name" +
            (isProgramName(name) ? ", " + quoted(name) : std::string(", such as firefox")));
    }
    if (!isProgramName(value))
        return failure("--when-ends: " + quoted(value) + " has a blank at its start or end");
    trigger.programName = std::string(value);
    return {trigger, {}};
}

TriggerParse whenQuiet(std::string_view value) {
    const std::string prefix = "--when-quiet: ";
    if (trimmed(value).empty())
        return failure("--when-quiet needs limits and a time, such as cpu=5%,for=5m");
    constexpr const char* keys[] = {"cpu", "net", "disk", "for"};
    bool seen[std::size(keys)] = {};
    Trigger trigger;
    QuietLimits& quiet = trigger.quiet;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = value.find(',', start);
        const std::string_view part = trimmed(value.substr(start, end - start));
        if (part.empty())
            return failure(prefix + quoted(value) +
                           " has an empty part: two commas in a row, or one at an end");
        const std::size_t equals = part.find('=');
        if (equals == std::string_view::npos)
            return failure(prefix + quoted(part) + " is not key=value, such as cpu=5%");
        const std::string_view key = trimmed(part.substr(0, equals));
        const std::string_view text = trimmed(part.substr(equals + 1));
        const auto found = std::find_if(std::begin(keys), std::end(keys),
                                        [key](const char* name) { return sameWord(key, name); });
        if (found == std::end(keys))
            return failure(prefix + quoted(key) + " is not a limit: use cpu, net, disk and for");
        const auto index = static_cast<std::size_t>(found - std::begin(keys));
        if (seen[index])
            return failure(prefix + quoted(*found) + " is given twice");
        seen[index] = true;
        if (text.empty())
            return failure(prefix + quoted(part) + " has no value");

        if (index == 0) {
            const std::optional<std::uint64_t> thousandths = percentThousandths(text);
            if (!thousandths)
                return failure(prefix + quoted(part) + " is not a percentage such as cpu=5%");
            if (*thousandths > 100'000)
                return failure(prefix + quoted(part) + " is over 100 %");
            quiet.cpuPercent = static_cast<double>(*thousandths) / 1000;
        } else if (index == 1 || index == 2) {
            std::uint64_t bytes = 0;
            switch (readRateBytes(text, bytes)) {
            case RateRead::NotARate:
                return failure(prefix + quoted(part) + " is not a rate: use B/s, KB/s or MB/s, " +
                               "such as " + *found + "=50KB/s");
            case RateRead::TooHigh:
                return failure(prefix + quoted(part) + " is over the highest limit, " +
                               rateWords(kMaxQuietRate));
            case RateRead::Ok:
                (index == 1 ? quiet.networkBytesPerSecond : quiet.diskBytesPerSecond) = bytes;
                break;
            }
        } else {
            const std::string problem = lengthProblem(text, quiet.minutes);
            if (!problem.empty())
                return failure(prefix + quoted(part) + " " + problem);
        }
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    if (!seen[3])
        return failure(prefix + "'for' is missing: how long it must stay quiet, such as for=5m");
    if (!seen[0] && !seen[1] && !seen[2])
        return failure(prefix + "no limit: give cpu, net or disk as well, such as cpu=5%,for=5m");
    trigger.kind = TriggerKind::WhenQuiet;
    return {trigger, {}};
}

} // namespace

bool isTriggerOption(std::string_view name) {
    return std::any_of(std::begin(kTriggerOptions), std::end(kTriggerOptions),
                       [name](const char* option) { return name == option; });
}

TriggerParse parseTriggerOption(std::string_view option, std::string_view value) {
    std::string_view name = option;
    if (name.substr(0, 2) == "--")
        name.remove_prefix(2);
    else if (name.substr(0, 1) == "-")
        name.remove_prefix(1);
    if (name == "at")
        return atClockTime(value);
    if (name == "when-idle")
        return whenIdle(value);
    if (name == "when-ends")
        return whenEnds(value);
    if (name == "when-quiet")
        return whenQuiet(value);
    return failure(quoted(option) +
                   " is not a trigger: --at, --when-idle, --when-ends or --when-quiet");
}

std::optional<TriggerWords> triggerWords(const Trigger& trigger) {
    switch (trigger.kind) {
    case TriggerKind::AfterTime:
        return std::nullopt;
    case TriggerKind::AtClockTime:
        return TriggerWords{"at", std::to_string(trigger.clockHour) + ":" +
                                      (trigger.clockMinute < 10 ? "0" : "") +
                                      std::to_string(trigger.clockMinute)};
    case TriggerKind::WhenAway:
        return TriggerWords{"when-idle", minutesWords(trigger.awayMinutes)};
    case TriggerKind::WhenProgramEnds:
        return TriggerWords{"when-ends", trigger.processId > 0 ? std::to_string(trigger.processId)
                                                               : trigger.programName};
    case TriggerKind::WhenQuiet: {
        const QuietLimits& quiet = trigger.quiet;
        std::string value;
        if (quiet.cpuPercent)
            value += "cpu=" + percentWords(*quiet.cpuPercent) + ",";
        if (quiet.networkBytesPerSecond)
            value += "net=" + rateWords(*quiet.networkBytesPerSecond) + ",";
        if (quiet.diskBytesPerSecond)
            value += "disk=" + rateWords(*quiet.diskBytesPerSecond) + ",";
        return TriggerWords{"when-quiet", value + "for=" + minutesWords(quiet.minutes)};
    }
    }
    return std::nullopt;
}

std::optional<std::uint64_t> readRate(std::string_view text) {
    std::uint64_t bytes = 0;
    if (readRateBytes(text, bytes) != RateRead::Ok)
        return std::nullopt;
    return bytes;
}

std::string rateWords(std::uint64_t bytesPerSecond) {
    struct Unit {
        std::uint64_t bytes;
        const char* name;
    };
    if (bytesPerSecond <= kMaxQuietRate) {
        for (const Unit unit : {Unit{kMegabyte, "MB/s"}, Unit{kKilobyte, "KB/s"}}) {
            if (bytesPerSecond < unit.bytes)
                continue;
            std::uint64_t power = 1;
            for (int places = 0; places <= 3; ++places, power *= 10) {
                const std::uint64_t scaled =
                    (bytesPerSecond * power * 2 + unit.bytes) / (2 * unit.bytes);
                std::string text = decimalText(scaled, places) + unit.name;
                if (readRate(text) == bytesPerSecond)
                    return text;
            }
        }
    }
    return std::to_string(bytesPerSecond) + "B/s";
}

std::optional<double> readPercent(std::string_view text) {
    const std::optional<std::uint64_t> thousandths = percentThousandths(text);
    if (!thousandths || *thousandths > 100'000)
        return std::nullopt;
    return static_cast<double>(*thousandths) / 1000;
}

std::string percentWords(double percent) {
    const double held = percent >= 0 ? std::min(percent, 100.0) : 0.0; // NaN too
    std::uint64_t power = 1;
    std::string text;
    for (int places = 0; places <= 3; ++places, power *= 10) {
        const auto scaled =
            static_cast<std::uint64_t>(std::llround(held * static_cast<double>(power)));
        text = decimalText(scaled, places) + "%";
        if (readPercent(text) == held)
            break;
    }
    return text;
}

} // namespace kelvane
