// The command line as the Windows program reads it, each form and each bad input: the same
// table as the Linux program's.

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

} // namespace
} // namespace kelvane::testing
