#include "Win32FileDialog.h"

#include <gmock/gmock.h>

namespace kelvane::testing {
namespace {

TEST(Win32FileDialogFilter, BecomesPairsEndedByZeros) {
    using namespace std::string_literals;
    EXPECT_EQ(Win32FileDialog::filterText("WAV Files (*.wav)|*.wav|All files (*.*)|*.*"),
              L"WAV Files (*.wav)\0*.wav\0All files (*.*)\0*.*\0\0"s);
    EXPECT_EQ(Win32FileDialog::filterText("Sounds|*.wav;*.mp3|Lonely"), L"Sounds\0*.wav;*.mp3\0\0"s)
        << "a description without patterns is dropped";
    EXPECT_EQ(Win32FileDialog::filterText(""), L"\0"s);
}

} // namespace
} // namespace kelvane::testing
