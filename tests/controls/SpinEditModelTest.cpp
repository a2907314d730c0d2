#include "SpinEditModel.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

struct TextCase {
    const char* name;
    const char* text;
    const char* shown;
    int value; // value afterwards, starting from 5
};

class SpinEditText : public ::testing::TestWithParam<TextCase> {};

TEST_P(SpinEditText, ClampsNumbersAndKeepsOtherTexts) {
    SpinEditModel edit(1, 59, 5);
    edit.setText(GetParam().text);
    EXPECT_EQ(edit.text(), GetParam().shown);
    EXPECT_EQ(edit.value(), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpinEditText,
    ::testing::Values(TextCase{"InRange", "20", "20", 20},
                      TextCase{"LeadingZeroKept", "07", "07", 7},
                      TextCase{"AboveMaximum", "75", "59", 59},
                      TextCase{"BelowMinimum", "0", "1", 1}, TextCase{"Negative", "-3", "1", 1},
                      TextCase{"HugeNumber", "99999999999", "59", 59}, TextCase{"Empty", "", "", 5},
                      TextCase{"Letters", "abc", "abc", 5}, TextCase{"LoneMinus", "-", "-", 5},
                      TextCase{"InnerBlank", "1 2", "1 2", 5}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(SpinEditModel, ChangeHandlerRunsOnEveryTextChangeFromCodeToo) {
    SpinEditModel edit(0, 900, 0);
    int changes = 0;
    edit.setChangeHandler([&] { ++changes; });
    edit.setValue(3);   // "3"
    edit.setText("03"); // same value, new text
    edit.setText("03"); // nothing new
    edit.setValue(3);   // same value
    edit.stepBy(1);     // 4
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(edit.text(), "4");
}

TEST(SpinEditModel, SettingTheCurrentValueKeepsAnEmptyText) {
    SpinEditModel edit(0, 900, 0);
    edit.setText("");
    edit.setValue(0);
    EXPECT_EQ(edit.text(), "");
    EXPECT_FALSE(edit.textAsInt());
}

TEST(SpinEditModel, StepsStayInsideTheRangeAndNewBoundsApplyOnTheNextSet) {
    SpinEditModel edit(0, 60, 1);
    edit.stepBy(-5);
    EXPECT_EQ(edit.value(), 0);
    edit.setMinimum(1); // does not move the value by itself
    EXPECT_EQ(edit.value(), 0);
    edit.stepBy(0);
    EXPECT_EQ(edit.value(), 1);
    edit.stepBy(100);
    EXPECT_EQ(edit.value(), 60);
}

TEST(SpinEditModel, ViewHearsOfAChangeBeforeTheHandler) {
    SpinEditModel edit(0, 10, 0);
    std::string order;
    edit.setViewObserver([&] { order += "view "; });
    edit.setChangeHandler([&] { order += "handler"; });
    edit.setValue(2);
    EXPECT_EQ(order, "view handler");
}

} // namespace
} // namespace kelvane
