#include "CountdownCommand.h"

#include "ClockPort.h"
#include "Scheduler.h"

namespace kelvane {

namespace {

constexpr int kMaxHours = 900;

// Decimal digits only, at most `maxDigits` of them.
std::optional<int> digits(const std::string& text, std::size_t maxDigits) {
    if (text.empty() || text.size() > maxDigits)
        return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<PowerAction> actionOption(const std::string& option) {
    if (option == "--shutdown")
        return PowerAction::ShutDown;
    if (option == "--reboot")
        return PowerAction::Reboot;
    if (option == "--logoff")
        return PowerAction::LogOff;
    if (option == "--standby")
        return PowerAction::StandBy;
    return std::nullopt;
}

ParsedCommand failure(std::string reason) {
    return {std::nullopt, std::move(reason)};
}

} // namespace

std::optional<CountdownTime> parseCountdownTime(const std::string& text) {
    CountdownTime time;
    const auto colon = text.find(':');
    if (colon != std::string::npos) {
        const auto hour = digits(text.substr(0, colon), 2);
        const auto minute = digits(text.substr(colon + 1), 2);
        if (!hour || !minute || text.size() - colon - 1 != 2 || *hour > 23 || *minute > 59)
            return std::nullopt;
        time.atTimeOfDay = true;
        time.hour = *hour;
        time.minute = *minute;
        return time;
    }
    int hours = 0;
    int minutes = 0;
    std::string rest = text;
    const auto h = rest.find('h');
    if (h != std::string::npos) {
        const auto value = digits(rest.substr(0, h), 3);
        if (!value)
            return std::nullopt;
        hours = *value;
        rest = rest.substr(h + 1);
    }
    if (!rest.empty()) {
        if (rest.back() != 'm')
            return std::nullopt;
        const auto value = digits(rest.substr(0, rest.size() - 1), 5);
        if (!value || (h != std::string::npos && *value > 59))
            return std::nullopt;
        minutes = *value;
    } else if (h == std::string::npos) {
        return std::nullopt;
    }
    const long total = 3600L * hours + 60L * minutes;
    if (total < 60 || total > 3600L * kMaxHours)
        return std::nullopt;
    time.seconds = static_cast<int>(total);
    return time;
}

ParsedCommand parseProgramCommand(const std::vector<std::string>& arguments) {
    ProgramCommand command;
    if (arguments.empty())
        return {command, {}};
    const std::string& option = arguments.front();
    if (const auto action = actionOption(option)) {
        if (arguments.size() > 2)
            return failure("too many arguments after " + option);
        command.kind = ProgramCommand::Kind::Start;
        command.action = *action;
        if (arguments.size() == 2) {
            command.time = parseCountdownTime(arguments[1]);
            if (!command.time)
                return failure("not a time: " + arguments[1] +
                               " (use 90m, 1h30m, 2h up to 900h, or 23:30)");
        }
        return {command, {}};
    }
    const std::pair<const char*, ProgramCommand::Kind> single[] = {
        {"--cancel", ProgramCommand::Kind::Cancel},
        {"--pause", ProgramCommand::Kind::Pause},
        {"--help", ProgramCommand::Kind::Help},
        {"--version", ProgramCommand::Kind::Version},
    };
    for (const auto& [name, kind] : single) {
        if (option == name) {
            if (arguments.size() > 1)
                return failure("too many arguments after " + option);
            command.kind = kind;
            return {command, {}};
        }
    }
    return failure("unknown option: " + option + " (see --help)");
}

int secondsUntil(const CountdownTime& time, const CalendarTime& now) {
    if (!time.atTimeOfDay)
        return time.seconds;
    const int nowSeconds = now.hour * 3600 + now.minute * 60 + now.second;
    const int wanted = time.hour * 3600 + time.minute * 60;
    int left = wanted - nowSeconds;
    if (left <= 0)
        left += 24 * 3600;
    return left;
}

void applyProgramCommand(Scheduler& scheduler, const ProgramCommand& command,
                         const CalendarTime& now) {
    switch (command.kind) {
    case ProgramCommand::Kind::Start:
        break;
    case ProgramCommand::Kind::Cancel:
        scheduler.cancelCountdown();
        return;
    case ProgramCommand::Kind::Pause:
        scheduler.pauseCountdown();
        return;
    case ProgramCommand::Kind::Show:
    case ProgramCommand::Kind::Help:
    case ProgramCommand::Kind::Version:
        return;
    }
    scheduler.checkAction(command.action);
    if (command.time) {
        const int left = secondsUntil(*command.time, now);
        const int hours = left / 3600;
        const int minutes = left % 3600 / 60;
        // Hours first: with hours set, the minutes may be 0.
        scheduler.hoursEdit().setValue(hours);
        scheduler.minutesEdit().setValue(minutes);
        scheduler.hoursEditLeft();
        scheduler.minutesEditLeft();
        SchedulerState& state = scheduler.state();
        state.hoursLeft = static_cast<std::uint16_t>(hours);
        state.minutesLeft = static_cast<std::int8_t>(minutes);
        state.secondsLeft = static_cast<std::int8_t>(left % 60);
    }
    scheduler.startCountdown(StartFrom::Tray);
}

std::string programUsage() {
    return "Usage: kelvane [--shutdown|--reboot|--logoff|--standby [TIME]] [--cancel] "
           "[--pause]\n"
           "  --shutdown, --reboot, --logoff, --standby [TIME]\n"
           "      count down to that action; TIME is 90m, 1h30m, 2h (up to 900h) or a time of\n"
           "      day such as 23:30; without TIME the time set in the program\n"
           "  --cancel    cancel the countdown\n"
           "  --pause     pause the countdown\n"
           "  --help      this text\n"
           "  --version   the program's version\n"
           "A running program takes the command of a second start; a plain second start brings\n"
           "its window forward.";
}

} // namespace kelvane
