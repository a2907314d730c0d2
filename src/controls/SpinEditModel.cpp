#include "SpinEditModel.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace kelvane {

std::optional<int> parseWholeNumber(const std::string& text) {
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+') {
        ++first;
        if (first != last && *first == '-')
            return std::nullopt;
    }
    int value = 0;
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (ptr != last || first == last)
        return std::nullopt;
    if (ec == std::errc::result_out_of_range)
        return *first == '-' ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    if (ec != std::errc())
        return std::nullopt;
    return value;
}

SpinEditModel::SpinEditModel(int minimum, int maximum, int value)
    : m_minimum(minimum)
    , m_maximum(maximum)
    , m_value(std::clamp(value, minimum, maximum))
    , m_text(std::to_string(m_value)) {}

std::optional<int> SpinEditModel::textAsInt() const {
    return parseWholeNumber(m_text);
}

int SpinEditModel::clamp(int value) const {
    return std::max(m_minimum, std::min(value, m_maximum));
}

void SpinEditModel::setText(const std::string& text) {
    std::string shown = text;
    if (const auto number = parseWholeNumber(text)) {
        m_value = clamp(*number);
        if (m_value != *number)
            shown = std::to_string(m_value);
    }
    if (shown == m_text)
        return;
    m_text = std::move(shown);
    changed();
}

void SpinEditModel::setValue(int value) {
    value = clamp(value);
    if (value == m_value)
        return;
    m_value = value;
    m_text = std::to_string(value);
    changed();
}

void SpinEditModel::stepBy(int steps) {
    setValue(m_value + steps);
}

void SpinEditModel::changed() {
    if (m_onView)
        m_onView();
    if (m_onChange)
        m_onChange();
}

} // namespace kelvane
