#include "TriggerSettings.h"

#include "IniFile.h"
#include "IniValue.h"
#include "TriggerWords.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace kelvane {

namespace {

struct KindWord {
    TriggerKind kind;
    const char* word;
};

constexpr KindWord kKindWords[] = {{TriggerKind::AfterTime, "countdown"},
                                   {TriggerKind::AtClockTime, "clock"},
                                   {TriggerKind::WhenAway, "idle"},
                                   {TriggerKind::WhenProgramEnds, "program"},
                                   {TriggerKind::WhenQuiet, "quiet"}};

bool sameWord(std::string_view text, std::string_view word) {
    return text.size() == word.size() &&
           std::equal(text.begin(), text.end(), word.begin(), [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
           });
}

std::optional<int> numberIn(IniFile& ini, const char* key, int lowest, int highest) {
    const std::optional<std::int32_t> value = parseDecimal(ini.readString(kTriggerSection, key));
    if (!value || *value < lowest || *value > highest)
        return std::nullopt;
    return *value;
}

// A limit's text: empty for no limit. False when it does not parse.
template <typename Value, typename Read>
bool readLimit(const std::string& text, Read read, std::optional<Value>& limit) {
    limit.reset();
    if (text.empty())
        return true;
    limit = read(text);
    return limit.has_value();
}

} // namespace

Trigger loadTrigger(IniFile& ini) {
    Trigger trigger;
    const std::optional<int> hour = numberIn(ini, "ClockHour", 0, 23);
    const std::optional<int> minute = numberIn(ini, "ClockMinute", 0, 59);
    const std::optional<int> idle = numberIn(ini, "IdleMinutes", 1, kMaxTriggerMinutes);
    const std::optional<int> quietMinutes = numberIn(ini, "QuietMinutes", 1, kMaxTriggerMinutes);
    trigger.clockHour = hour.value_or(trigger.clockHour);
    trigger.clockMinute = minute.value_or(trigger.clockMinute);
    trigger.awayMinutes = idle.value_or(trigger.awayMinutes);
    trigger.quiet.minutes = quietMinutes.value_or(trigger.quiet.minutes);

    const std::string program = ini.readString(kTriggerSection, "Program");
    const std::optional<std::int32_t> id = parseDecimal(program);
    if (id && *id > 0 && program.find_first_not_of("0123456789") == std::string::npos)
        trigger.processId = *id;
    else if (isProgramName(program))
        trigger.programName = program;
    const bool hasProgram = trigger.processId > 0 || !trigger.programName.empty();

    QuietLimits& quiet = trigger.quiet;
    const bool cpuRead =
        readLimit(ini.readString(kTriggerSection, "QuietCPU"), readPercent, quiet.cpuPercent);
    const bool networkRead = readLimit(ini.readString(kTriggerSection, "QuietNetwork"), readRate,
                                       quiet.networkBytesPerSecond);
    const bool diskRead =
        readLimit(ini.readString(kTriggerSection, "QuietDisk"), readRate, quiet.diskBytesPerSecond);

    const std::string word = ini.readString(kTriggerSection, "Trigger");
    const auto chosen =
        std::find_if(std::begin(kKindWords), std::end(kKindWords),
                     [&word](const KindWord& row) { return sameWord(word, row.word); });
    if (chosen == std::end(kKindWords))
        return trigger;
    bool complete = false;
    switch (chosen->kind) {
    case TriggerKind::AfterTime:
        complete = true;
        break;
    case TriggerKind::AtClockTime:
        complete = hour && minute;
        break;
    case TriggerKind::WhenAway:
        complete = idle.has_value();
        break;
    case TriggerKind::WhenProgramEnds:
        complete = hasProgram;
        break;
    case TriggerKind::WhenQuiet:
        complete = quietMinutes && cpuRead && networkRead && diskRead;
        break;
    }
    if (complete) {
        trigger.kind = chosen->kind;
        if (!canRun(trigger))
            trigger.kind = TriggerKind::AfterTime;
    }
    return trigger;
}

void saveTrigger(IniFile& ini, const Trigger& trigger) {
    const QuietLimits& quiet = trigger.quiet;
    ini.writeInteger(kTriggerSection, "ClockHour", trigger.clockHour);
    ini.writeInteger(kTriggerSection, "ClockMinute", trigger.clockMinute);
    ini.writeInteger(kTriggerSection, "IdleMinutes", trigger.awayMinutes);
    ini.writeString(kTriggerSection, "Program",
                    trigger.processId > 0 ? std::to_string(trigger.processId)
                                          : trigger.programName);
    ini.writeString(kTriggerSection, "QuietCPU",
                    quiet.cpuPercent ? percentWords(*quiet.cpuPercent) : std::string());
    ini.writeString(kTriggerSection, "QuietNetwork",
                    quiet.networkBytesPerSecond ? rateWords(*quiet.networkBytesPerSecond)
                                                : std::string());
    ini.writeString(kTriggerSection, "QuietDisk",
                    quiet.diskBytesPerSecond ? rateWords(*quiet.diskBytesPerSecond)
                                             : std::string());
    ini.writeInteger(kTriggerSection, "QuietMinutes", quiet.minutes);
    const auto row = std::find_if(std::begin(kKindWords), std::end(kKindWords),
                                  [&trigger](const KindWord& r) { return r.kind == trigger.kind; });
    ini.writeString(kTriggerSection, "Trigger", row->word);
}

} // namespace kelvane
