#include "Command.h"

#include "ActionTable.h"
#include "TriggerWords.h"

namespace kelvane {

namespace {

std::string twoDigitMinutes(int minutes) {
    return (minutes < 10 ? "0" : "") + std::to_string(minutes);
}

} // namespace

std::string timeText(const TimeArgument& time) {
    if (time.kind == TimeArgument::Kind::ClockTime)
        return std::to_string(time.hours) + ":" + twoDigitMinutes(time.minutes);
    std::string text;
    if (time.hours > 0)
        text += std::to_string(time.hours) + "h";
    if (time.minutes > 0 || time.hours == 0)
        text += std::to_string(time.minutes) + "m";
    return text;
}

InstanceCommand wireCommand(const Command& command) {
    InstanceCommand wire;
    wire.kind = command.kind;
    if (command.kind == Command::Kind::Show)
        wire.activationToken = command.activationToken;
    if (command.kind == Command::Kind::Start) {
        wire.action = actionRow(command.action).word;
        const auto words = command.trigger ? triggerWords(*command.trigger) : std::nullopt;
        if (command.time)
            wire.time = timeText(*command.time);
        else if (words)
            wire.time = words->option + " " + words->value;
    }
    return wire;
}

CommandRead readWireCommand(const InstanceCommand& wire) {
    CommandRead read;
    Command command;
    command.kind = wire.kind;
    if (wire.kind == Command::Kind::Show)
        command.activationToken = wire.activationToken;
    if (wire.kind == Command::Kind::Start) {
        const std::optional<PowerAction> action = actionOfWord(wire.action);
        if (!action) {
            read.error = "'" + wire.action + "' is not an action: " + actionWordList();
            return read;
        }
        command.action = *action;
        const std::size_t blank = wire.time.find(' ');
        if (blank != std::string::npos && isTriggerOption(wire.time.substr(0, blank))) {
            TriggerParse parsed =
                parseTriggerOption(wire.time.substr(0, blank), wire.time.substr(blank + 1));
            if (!parsed.trigger) {
                read.error = std::move(parsed.error);
                return read;
            }
            command.trigger = parsed.trigger;
        } else if (!wire.time.empty()) {
            TimeParse parsed = parseTimeArgument(wire.time);
            if (!parsed.time) {
                read.error = std::move(parsed.error);
                return read;
            }
            command.time = parsed.time;
        }
    }
    read.command = command;
    return read;
}

} // namespace kelvane
