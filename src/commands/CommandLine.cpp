#include "CommandLine.h"

#include "ActionTable.h"
#include "SchedulerState.h"
#include "TimeArgument.h"
#include "TriggerWords.h"

#include <algorithm>
#include <iterator>

namespace kelvane {

namespace {

bool isAction(const std::string& word) {
    return actionOfWord(word).has_value();
}

std::string joinedOptions(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i)
        out += (i == 0 ? "--" : (i + 1 == names.size() ? " and --" : ", --")) + names[i];
    return out;
}

bool isCommandOption(const std::string& name) {
    return isAction(name) || std::any_of(std::begin(kCommandOptions), std::end(kCommandOptions),
                                         [&name](const char* option) { return name == option; });
}

std::string unknownOptionsText(const std::vector<std::string>& names) {
    if (names.size() == 1)
        return "Unknown option '" + names.front() + "'.";
    std::string joined;
    for (const std::string& name : names)
        joined += (joined.empty() ? "" : ", ") + name;
    return "Unknown options: " + joined + ".";
}

} // namespace

Invocation readCommandLine(const std::vector<std::string>& arguments,
                           const std::vector<std::string>& toolkitOptions) {
    std::vector<std::string> commands;
    std::vector<std::string> values;
    std::vector<std::string> unknown;
    std::vector<std::pair<std::string, std::string>> triggers; // option, value
    std::string valueError;
    bool help = false;
    bool version = false;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            values.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        const std::size_t dashes = argument[1] == '-' ? 2 : 1;
        const std::size_t equals = argument.find('=', dashes);
        const std::string name = argument.substr(dashes, equals - dashes);
        if (std::find(toolkitOptions.begin(), toolkitOptions.end(), name) != toolkitOptions.end()) {
            if (equals == std::string::npos && ++i == arguments.size() && valueError.empty())
                valueError = "Missing value after '" + argument + "'.";
            continue;
        }
        if (isTriggerOption(name)) {
            // Its value: after "=", or the next argument.
            if (equals != std::string::npos)
                triggers.emplace_back(name, argument.substr(equals + 1));
            else if (i + 1 < arguments.size())
                triggers.emplace_back(name, arguments[++i]);
            else if (valueError.empty())
                valueError = "Missing value after '" + argument + "'.";
            continue;
        }
        const bool known = name == "h" || name == "help" || name == "?" || name == "v" ||
                           name == "version" || isCommandOption(name);
        if (!known) {
            unknown.push_back(name);
            continue;
        }
        // No option takes a value.
        if (equals != std::string::npos) {
            valueError = "Unexpected value after '" + argument.substr(0, equals) + "'.";
            continue;
        }
        if (name == "h" || name == "help" || name == "?")
            help = true;
        else if (name == "v" || name == "version")
            version = true;
        else
            commands.push_back(name);
    }

    Invocation invocation;
    if (!valueError.empty() || !unknown.empty()) {
        invocation.kind = Invocation::Kind::Error;
        invocation.error = !valueError.empty() ? valueError : unknownOptionsText(unknown);
        return invocation;
    }
    if (help) {
        invocation.kind = Invocation::Kind::Help;
        return invocation;
    }
    if (version) {
        invocation.kind = Invocation::Kind::Version;
        return invocation;
    }
    StartRequest request = requestFromArguments(commands, values, triggers);
    if (!request.error.empty()) {
        invocation.kind = Invocation::Kind::Error;
        invocation.error = std::move(request.error);
        return invocation;
    }
    invocation.command = std::move(request.command);
    return invocation;
}

StartRequest
requestFromArguments(const std::vector<std::string>& commands,
                     const std::vector<std::string>& values,
                     const std::vector<std::pair<std::string, std::string>>& triggers) {
    StartRequest request;
    if (triggers.size() > 1) {
        request.error =
            "one trigger at a time, not --" + triggers[0].first + " and --" + triggers[1].first;
        return request;
    }
    if (!triggers.empty()) {
        const auto& [option, value] = triggers.front();
        if (commands.size() != 1 || !isAction(commands.front())) {
            request.error = "--" + option + " needs an action before it: " + actionWordList("--");
            return request;
        }
        if (!values.empty()) {
            request.error = "--" + option + " takes the place of a TIME ('" + values.front() + "')";
            return request;
        }
        TriggerParse parsed = parseTriggerOption(option, value);
        if (!parsed.trigger) {
            request.error = std::move(parsed.error);
            return request;
        }
        request.command.kind = Command::Kind::Start;
        request.command.action = *actionOfWord(commands.front());
        request.command.trigger = parsed.trigger;
        return request;
    }
    if (commands.size() > 1) {
        request.error = "one command at a time, not " + joinedOptions(commands);
        return request;
    }
    if (commands.empty()) {
        if (!values.empty())
            request.error =
                "'" + values.front() + "' needs a command before it: " + actionWordList("--");
        return request;
    }
    const std::string& name = commands.front();
    Command& command = request.command;
    if (isAction(name)) {
        if (values.size() > 1) {
            request.error =
                "--" + name + " takes one TIME, not '" + values[0] + "' and '" + values[1] + "'";
            return request;
        }
        InstanceCommand typed;
        typed.kind = InstanceCommand::Kind::Start;
        typed.action = name;
        typed.time = values.empty() ? std::string() : values.front();
        CommandRead read = readWireCommand(typed);
        if (read.command)
            command = *read.command;
        request.error = std::move(read.error);
        return request;
    }
    if (!values.empty()) {
        request.error = "--" + name + " takes no TIME ('" + values.front() + "')";
        return request;
    }
    if (name == "cancel")
        command.kind = Command::Kind::Cancel;
    else if (name == "pause")
        command.kind = Command::Kind::Pause;
    else if (name == "status")
        command.kind = Command::Kind::Status;
    else
        request.error = "unknown command --" + name;
    return request;
}

const char* helpText() {
    return R"(Usage: kelvane [COMMAND [TIME]]

Counts down to a power action and keeps the clock in step. Without a command it opens
its window, or brings the running one forward.

Commands, one at a time (the running Kelvane carries them out; when none runs, Kelvane
starts and then carries it out):
  --shutdown [TIME]   count down to shutting down
  --reboot [TIME]     count down to a reboot
  --logoff [TIME]     count down to logging off
  --standby [TIME]    count down to standing by
  --hibernate [TIME]  count down to hibernating
  --lock [TIME]       count down to locking the screen
  --pause             pause the countdown (a start resumes it)
  --cancel            stop the countdown
  --status            print the action and the time left (or what it waits for), or
                      "Timer stopped"
  -h, --help          print this help
  -v, --version       print the version

TIME is a length, 90m, 1h30m or 2h (up to 900h), or a clock time, 23:30 (the next one,
to the second). Without TIME the countdown runs from the time set in the window.

In the place of TIME, one trigger to wait for, then warn and act:
  --at HH:MM          at that clock time (also when it passed while the computer slept)
  --when-idle LENGTH  once you have been away (no key, no pointer) that long: 30m, 1h
  --when-ends NAME    once every program of that name has ended (or a process id)
  --when-quiet LIMITS once the computer has stayed quiet: cpu=5%,net=50KB/s,disk=1MB/s
                      (any of the three) and for=5m (how long)

Exit status: 0 done; 1 the running Kelvane refused or did not answer; 2 bad input.
)";
}

std::string versionText() {
    return "kelvane 0.8";
}

std::string statusText(const InstanceReply& reply) {
    if (!reply.waiting.empty())
        return reply.action + ": " + reply.waiting;
    if (!reply.running)
        return "Timer stopped";
    SchedulerState left;
    const std::uint32_t hours = std::min<std::uint32_t>(reply.secondsLeft / 3600, 65535);
    left.hoursLeft = static_cast<std::uint16_t>(hours);
    left.minutesLeft = static_cast<std::int8_t>(reply.secondsLeft / 60 % 60);
    left.secondsLeft = static_cast<std::int8_t>(reply.secondsLeft % 60);
    return reply.action + ": " + formatCountdown(left);
}

} // namespace kelvane
