// The command line as both programs read it, each form and each bad input; and the Qt
// toolkit's own options, which the Linux program lets through for its application object.

#include "CommandLineCases.h"

#include <gtest/gtest.h>

namespace kelvane::testing {
namespace {

class CommandLineForms : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineForms, GiveTheirCommandOrOneLineWhyNot) {
    const CommandLineCase& expected = GetParam();
    expectInvocation(readCommandLine(expected.arguments), expected);
}

INSTANTIATE_TEST_SUITE_P(Forms, CommandLineForms, ::testing::ValuesIn(commandLineForms()),
                         caseName);
INSTANTIATE_TEST_SUITE_P(BadInput, CommandLineForms, ::testing::ValuesIn(commandLineBadInput()),
                         caseName);

class ToolkitForms : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(ToolkitForms, PassTheToolkitsOwnOptions) {
    const CommandLineCase& expected = GetParam();
    expectInvocation(readCommandLine(expected.arguments, kQtToolkitOptions), expected);
}

// A session manager restores a program with -session; Qt's own window options belong to
// QApplication.
INSTANTIATE_TEST_SUITE_P(Toolkit, ToolkitForms,
                         ::testing::Values(CommandLineCase{"ToolkitOptionsPass",
                                                           {"-session", "1a2b", "-platform", "xcb"},
                                                           Invocation::Kind::Command,
                                                           {InstanceCommand::Kind::Show, "", ""}},
                                           CommandLineCase{
                                               "ToolkitValueGlued",
                                               {"--platform=wayland", "--reboot", "2m"},
                                               Invocation::Kind::Command,
                                               {InstanceCommand::Kind::Start, "reboot", "2m"}},
                                           CommandLineCase{"ToolkitValueMissing",
                                                           {"-display"},
                                                           Invocation::Kind::Error,
                                                           {},
                                                           "Missing value after '-display'."}),
                         caseName);

TEST(CommandLineWithoutToolkit, RefusesTheToolkitsOptions) {
    EXPECT_EQ(readCommandLine({"-platform", "xcb"}).error, "Unknown option 'platform'.");
}

} // namespace
} // namespace kelvane::testing
