#pragma once

// The command line's forms and bad inputs, as both programs read them (readCommandLine).

#include "CommandLine.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelvane::testing {

struct CommandLineCase {
    const char* name;
    std::vector<std::string> arguments; // after the program's name
    Invocation::Kind kind;
    InstanceCommand command = {}; // as the words and the TIME were typed
    const char* error = "";
};

inline std::vector<CommandLineCase> commandLineForms() {
    using Kind = Invocation::Kind;
    using Command = InstanceCommand::Kind;
    return {
        {"PlainStart", {}, Kind::Command, {Command::Show, "", ""}},
        {"Help", {"--help"}, Kind::Help},
        {"ShortHelp", {"-h"}, Kind::Help},
        {"QuestionMark", {"-?"}, Kind::Help},
        {"HelpBeforeACommand", {"--reboot", "2m", "--help"}, Kind::Help},
        {"Version", {"--version"}, Kind::Version},
        {"ShortVersion", {"-v"}, Kind::Version},
        {"ShutdownWithoutTime", {"--shutdown"}, Kind::Command, {Command::Start, "shutdown", ""}},
        {"RebootLength", {"--reboot", "90m"}, Kind::Command, {Command::Start, "reboot", "90m"}},
        {"LogoffHoursAndMinutes",
         {"--logoff", "1h30m"},
         Kind::Command,
         {Command::Start, "logoff", "1h30m"}},
        {"StandbyClockTime",
         {"--standby", "23:30"},
         Kind::Command,
         {Command::Start, "standby", "23:30"}},
        {"OneDash", {"-reboot", "2m"}, Kind::Command, {Command::Start, "reboot", "2m"}},
        {"TimeBeforeTheCommand",
         {"2h", "--reboot"},
         Kind::Command,
         {Command::Start, "reboot", "2h"}},
        {"TimeAfterTheOptionsEnd",
         {"--reboot", "--", "2m"},
         Kind::Command,
         {Command::Start, "reboot", "2m"}},
        {"Cancel", {"--cancel"}, Kind::Command, {Command::Cancel, "", ""}},
        {"Pause", {"--pause"}, Kind::Command, {Command::Pause, "", ""}},
        {"Status", {"--status"}, Kind::Command, {Command::Status, "", ""}},
        {"HibernateLength",
         {"--hibernate", "2m"},
         Kind::Command,
         {Command::Start, "hibernate", "2m"}},
        // A trigger in the place of the TIME; on the channel its option and value.
        {"LockAtAClockTime",
         {"--lock", "--at", "23:30"},
         Kind::Command,
         {Command::Start, "lock", "at 23:30"}},
        {"WhenIdle",
         {"--shutdown", "--when-idle", "30m"},
         Kind::Command,
         {Command::Start, "shutdown", "when-idle 30m"}},
        {"WhenEndsGlued",
         {"--hibernate", "--when-ends=firefox"},
         Kind::Command,
         {Command::Start, "hibernate", "when-ends firefox"}},
        {"WhenEndsProcessIdFirst",
         {"--when-ends", "4242", "--reboot"},
         Kind::Command,
         {Command::Start, "reboot", "when-ends 4242"}},
        {"WhenQuiet",
         {"--shutdown", "--when-quiet", "cpu=5%,net=50KB/s,disk=1MB/s,for=5m"},
         Kind::Command,
         {Command::Start, "shutdown", "when-quiet cpu=5%,net=50KB/s,disk=1MB/s,for=5m"}},
    };
}

inline std::vector<CommandLineCase> commandLineBadInput() {
    using Kind = Invocation::Kind;
    return {
        {"UnknownOption", {"--bogus"}, Kind::Error, {}, "Unknown option 'bogus'."},
        {"UnknownOptions", {"--bogus", "-x"}, Kind::Error, {}, "Unknown options: bogus, x."},
        {"UnknownUnit",
         {"--reboot", "12x"},
         Kind::Error,
         {},
         "'12x' is not a time: use 90m, 1h30m, 2h or a clock time such as 23:30"},
        {"ClockOutOfRange",
         {"--shutdown", "25:99"},
         Kind::Error,
         {},
         "'25:99' is not a clock time: hours go up to 23, minutes to 59"},
        {"OverTheLongest",
         {"--standby", "901h"},
         Kind::Error,
         {},
         "'901h' is longer than the countdown's 900 hours"},
        {"TwoCommands",
         {"--reboot", "--cancel"},
         Kind::Error,
         {},
         "one command at a time, not --reboot and --cancel"},
        {"TimeWithoutAction",
         {"2m"},
         Kind::Error,
         {},
         "'2m' needs a command before it: --shutdown, --reboot, --logoff, --standby, --hibernate "
         "or --lock"},
        {"TimeAfterCancel", {"--cancel", "2m"}, Kind::Error, {}, "--cancel takes no TIME ('2m')"},
        {"TwoTimes",
         {"--reboot", "2m", "3m"},
         Kind::Error,
         {},
         "--reboot takes one TIME, not '2m' and '3m'"},
        {"ValueGlued", {"--reboot=2m"}, Kind::Error, {}, "Unexpected value after '--reboot'."},
        {"TriggerWithoutAction",
         {"--when-idle", "30m"},
         Kind::Error,
         {},
         "--when-idle needs an action before it: --shutdown, --reboot, --logoff, --standby, "
         "--hibernate or --lock"},
        {"TriggerAfterCancel",
         {"--cancel", "--at", "23:30"},
         Kind::Error,
         {},
         "--at needs an action before it: --shutdown, --reboot, --logoff, --standby, "
         "--hibernate or --lock"},
        {"TriggerAndTime",
         {"--reboot", "2m", "--at", "23:30"},
         Kind::Error,
         {},
         "--at takes the place of a TIME ('2m')"},
        {"TwoTriggers",
         {"--reboot", "--at", "1:00", "--when-idle", "5m"},
         Kind::Error,
         {},
         "one trigger at a time, not --at and --when-idle"},
        {"TriggerWithoutValue",
         {"--reboot", "--when-ends"},
         Kind::Error,
         {},
         "Missing value after '--when-ends'."},
        {"QuietWithoutFor",
         {"--shutdown", "--when-quiet", "cpu=5%"},
         Kind::Error,
         {},
         "--when-quiet: 'for' is missing: how long it must stay quiet, such as for=5m"},
        {"IdleNotALength",
         {"--shutdown", "--when-idle", "soon"},
         Kind::Error,
         {},
         "--when-idle: 'soon' is not a length: use 30m, 1h or 1h30m"},
    };
}

// What a reader made of `expected.arguments`, checked against the case.
inline void expectInvocation(const Invocation& invocation, const CommandLineCase& expected) {
    EXPECT_EQ(invocation.kind, expected.kind);
    EXPECT_EQ(invocation.error, expected.error);
    if (expected.kind == Invocation::Kind::Command) {
        const CommandRead typed = readWireCommand(expected.command);
        ASSERT_TRUE(typed.command) << typed.error;
        EXPECT_EQ(invocation.command.kind, typed.command->kind);
        EXPECT_EQ(invocation.command.action, typed.command->action);
        EXPECT_EQ(invocation.command.time, typed.command->time);
        EXPECT_EQ(invocation.command.trigger, typed.command->trigger);
        if (invocation.command.trigger) {
            EXPECT_EQ(wireCommand(invocation.command).time, expected.command.time)
                << "the channel carries the trigger as typed";
        }
    }
}

inline std::string caseName(const ::testing::TestParamInfo<CommandLineCase>& param) {
    return param.param.name;
}

} // namespace kelvane::testing
