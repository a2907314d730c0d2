#pragma once

#include <functional>
#include <windows.h>

namespace kelvane {
class SpinEditModel;
}

namespace kelvane::win32 {

class Panel;

// A spin edit over a SpinEditModel: an edit box with an up-down control beside it. What is
// typed goes to the model as text; the arrows (the Up and Down keys, the wheel) step its value;
// whatever the model then holds is shown, so a number out of range shows as the bound and a
// text that is no number stays as typed. Where typing is allowed, digits and "-" may be typed
// (anything else is taken back); elsewhere only the arrows change it. The edit box carries
// the object name and the id; the arrows have the next id.
class SpinEdit final {
public:
    SpinEdit(Panel& parent, SpinEditModel& model, bool typingAllowed, const RECT& bounds, int id,
             const wchar_t* name);
    ~SpinEdit();
    SpinEdit(const SpinEdit&) = delete;
    SpinEdit& operator=(const SpinEdit&) = delete;

    HWND edit() const { return m_edit; }
    HWND arrows() const { return m_arrows; }

    // The user left the edit box (it lost the focus).
    void setLeftHandler(std::function<void()> handler) { m_left = std::move(handler); }

private:
    void showModel();

    void takeTypedText();

    SpinEditModel& m_model;
    bool m_typingAllowed;
    HWND m_edit;
    HWND m_arrows;
    bool m_showing = false;
    std::function<void()> m_left;
};

} // namespace kelvane::win32
