#pragma once

#include <functional>
#include <optional>
#include <string>

namespace kelvane {

// The text-and-value model behind the program's spin edits (the countdown's hours and minutes,
// the warning's lead time, the effect depth).
//
// It holds a text and a whole-number value. A text that is a whole number sets the value,
// clamped to [minimum, maximum]; an out-of-range number is shown as the bound. Any other
// text (empty, "abc", "-") is kept as it was set and leaves the value alone. Setting a
// value that equals the current one changes nothing, not even a stale text. Every change
// of the text, from the user or from code, runs the change handler afterwards.
class SpinEditModel final {
public:
    SpinEditModel(int minimum, int maximum, int value);
    SpinEditModel(const SpinEditModel&) = delete;
    SpinEditModel& operator=(const SpinEditModel&) = delete;

    const std::string& text() const { return m_text; }
    int value() const { return m_value; }
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }

    // The text parsed as a whole number, or nullopt when it is not one.
    std::optional<int> textAsInt() const;

    void setText(const std::string& text);
    void setValue(int value);

    // One step of the arrow buttons, keys or wheel: value +/- 1 within the range.
    void stepBy(int steps);

    // Changing the range does not move the value; the next set is clamped.
    void setMinimum(int minimum) { m_minimum = minimum; }
    void setMaximum(int maximum) { m_maximum = maximum; }

    // The form's OnChange.
    void setChangeHandler(std::function<void()> handler) { m_onChange = std::move(handler); }

    // The widget showing this model; told before the change handler runs.
    void setViewObserver(std::function<void()> observer) { m_onView = std::move(observer); }

private:
    int clamp(int value) const;
    void changed();

    int m_minimum;
    int m_maximum;
    int m_value;
    std::string m_text;
    std::function<void()> m_onChange;
    std::function<void()> m_onView;
};

// A whole number in decimal with an optional sign, nothing else (no blanks); a number
// beyond int gives the nearest int. nullopt for any other text.
std::optional<int> parseWholeNumber(const std::string& text);

} // namespace kelvane
