#include "SpinEdit.h"

#include "Panel.h"
#include "SpinEditModel.h"
#include "Ui.h"

#include <commctrl.h>

namespace kelvane::win32 {

namespace {

constexpr int kArrowsWidth = 17;

// The wheel over the edit box steps the model, as the arrows do.
LRESULT CALLBACK wheelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                           DWORD_PTR data) {
    if (message == WM_MOUSEWHEEL) {
        const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
        if (delta != 0)
            reinterpret_cast<SpinEditModel*>(data)->stepBy(delta > 0 ? 1 : -1);
        return 0;
    }
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(window, &wheelProc, id);
    return DefSubclassProc(window, message, wParam, lParam);
}

} // namespace

SpinEdit::SpinEdit(Panel& parent, SpinEditModel& model, bool typingAllowed, const RECT& bounds,
                   int id, const wchar_t* name)
    : m_model(model)
    , m_typingAllowed(typingAllowed) {
    RECT editBounds = bounds;
    editBounds.right -= kArrowsWidth;
    m_edit =
        parent.add(L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL | (typingAllowed ? 0 : ES_READONLY),
                   editBounds, id, name, WS_EX_CLIENTEDGE);
    m_arrows =
        parent.add(UPDOWN_CLASSW, L"", UDS_ARROWKEYS | UDS_HOTTRACK,
                   rectAt(editBounds.right, bounds.top, kArrowsWidth, bounds.bottom - bounds.top),
                   id + 1, nullptr);
    // The arrows step the model, not a number of their own: their range is only what makes
    // both of them act.
    SendMessageW(m_arrows, UDM_SETRANGE32, 0, 0x7FFFFFFF);
    SendMessageW(m_arrows, UDM_SETPOS32, 0, 0x3FFFFFFF);
    SendMessageW(m_arrows, UDM_SETBUDDY, reinterpret_cast<WPARAM>(m_edit), 0);
    SetWindowSubclass(m_edit, &wheelProc, 1, reinterpret_cast<DWORD_PTR>(&m_model));

    parent.onCommand(id, [this](int code) {
        if (code == EN_CHANGE && !m_showing)
            takeTypedText();
        else if (code == EN_KILLFOCUS && m_left)
            m_left();
    });
    parent.onNotify(id + 1, [this](NMHDR& header) -> LRESULT {
        if (header.code != UDN_DELTAPOS)
            return 0;
        const auto& change = reinterpret_cast<const NMUPDOWN&>(header);
        m_model.stepBy(change.iDelta > 0 ? 1 : -1);
        return TRUE; // the arrows keep their own position
    });
    m_model.setViewObserver([this] { showModel(); });
    showModel();
}

SpinEdit::~SpinEdit() {
    m_model.setViewObserver(nullptr);
}

void SpinEdit::takeTypedText() {
    const std::string typed = textOf(m_edit);
    bool acceptable = m_typingAllowed;
    for (const char c : typed)
        acceptable = acceptable && ((c >= '0' && c <= '9') || c == '-');
    if (acceptable)
        m_model.setText(typed);
    else
        showModel();
}

void SpinEdit::showModel() {
    if (textOf(m_edit) == m_model.text())
        return;
    m_showing = true;
    setText(m_edit, m_model.text());
    // The caret after the text, where typing goes on.
    const auto end = static_cast<LPARAM>(GetWindowTextLengthW(m_edit));
    SendMessageW(m_edit, EM_SETSEL, static_cast<WPARAM>(end), end);
    m_showing = false;
}

} // namespace kelvane::win32
