#include "ColorNames.h"

#include "IniValue.h"

namespace kelvane {

namespace {

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) {
            return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

} // namespace

const std::array<ColorName, 52>& colorNames() {
    static const std::array<ColorName, 52> names{{
        {"clBlack", rgbColor(0, 0, 0)},
        {"clMaroon", rgbColor(128, 0, 0)},
        {"clGreen", rgbColor(0, 128, 0)},
        {"clOlive", rgbColor(128, 128, 0)},
        {"clNavy", rgbColor(0, 0, 128)},
        {"clPurple", rgbColor(128, 0, 128)},
        {"clTeal", rgbColor(0, 128, 128)},
        {"clGray", rgbColor(128, 128, 128)},
        {"clSilver", rgbColor(192, 192, 192)},
        {"clRed", rgbColor(255, 0, 0)},
        {"clLime", rgbColor(0, 255, 0)},
        {"clYellow", rgbColor(255, 255, 0)},
        {"clBlue", rgbColor(0, 0, 255)},
        {"clFuchsia", rgbColor(255, 0, 255)},
        {"clAqua", rgbColor(0, 255, 255)},
        {"clWhite", rgbColor(255, 255, 255)},
        {"clMoneyGreen", rgbColor(192, 220, 192)},
        {"clSkyBlue", rgbColor(166, 202, 240)},
        {"clCream", rgbColor(255, 251, 240)},
        {"clMedGray", rgbColor(160, 160, 164)},
        {"clActiveBorder", systemColor(10)},
        {"clActiveCaption", systemColor(2)},
        {"clAppWorkSpace", systemColor(12)},
        {"clBackground", systemColor(1)},
        {"clBtnFace", systemColor(15)},
        {"clBtnHighlight", systemColor(20)},
        {"clBtnShadow", systemColor(16)},
        {"clBtnText", systemColor(18)},
        {"clCaptionText", systemColor(9)},
        {"clDefault", kClDefault},
        {"clGradientActiveCaption", systemColor(27)},
        {"clGradientInactiveCaption", systemColor(28)},
        {"clGrayText", systemColor(17)},
        {"clHighlight", systemColor(13)},
        {"clHighlightText", systemColor(14)},
        {"clHotLight", systemColor(26)},
        {"clInactiveBorder", systemColor(11)},
        {"clInactiveCaption", systemColor(3)},
        {"clInactiveCaptionText", systemColor(19)},
        {"clInfoBk", systemColor(24)},
        {"clInfoText", systemColor(23)},
        {"clMenu", systemColor(4)},
        {"clMenuBar", systemColor(30)},
        {"clMenuHighlight", systemColor(29)},
        {"clMenuText", systemColor(7)},
        {"clNone", kClNone},
        {"clScrollBar", systemColor(0)},
        {"cl3DDkShadow", systemColor(21)},
        {"cl3DLight", systemColor(22)},
        {"clWindow", systemColor(5)},
        {"clWindowFrame", systemColor(6)},
        {"clWindowText", systemColor(8)},
    }};
    return names;
}

const std::array<ColorName, 50>& offeredColors() {
    static const std::array<ColorName, 50> offered = [] {
        std::array<ColorName, 50> entries{};
        std::size_t next = 0;
        for (const ColorName& entry : colorNames()) {
            if (entry.value != kClDefault && entry.value != kClNone)
                entries.at(next++) = entry;
        }
        return entries;
    }();
    return offered;
}

std::optional<ColorValue> parseColourText(std::string_view text) {
    for (const ColorName& entry : colorNames()) {
        if (sameIgnoringCase(text, entry.identifier))
            return entry.value;
    }
    if (!text.empty() && text.front() == '$')
        return parseHex32(text.substr(1));
    if (const auto number = parseDecimal(text))
        return static_cast<ColorValue>(*number);
    return std::nullopt;
}

} // namespace kelvane
