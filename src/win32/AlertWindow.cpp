#include "AlertWindow.h"

#include "CommandIds.h"
#include "Look.h"
#include "Panel.h"
#include "Pictures.h"
#include "Ui.h"
#include "Warnings.h"

namespace kelvane::win32 {

namespace {

constexpr int kClientWidth = 399;
constexpr int kClientHeight = 160;
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_TOPMOST | WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

} // namespace

AlertWindow::AlertWindow(Warnings& warnings, HWND owner, HWND mainWindow, const Look& look,
                         const Pictures& pictures)
    : m_warnings(warnings)
    , m_mainWindow(mainWindow)
    , m_look(look)
    , m_pictures(pictures) {
    RECT frame = rectAt(0, 0, kClientWidth, kClientHeight);
    AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
    createWindow(L"TForm3", kExStyle, L"Alert !", kStyle,
                 rectAt(0, 0, frame.right - frame.left, frame.bottom - frame.top), owner);
    setObjectName(hwnd(), L"TForm3");

    m_panel = std::make_unique<Panel>(hwnd(), L"Panel1", rectAt(8, 8, 383, 96), look,
                                      look.alertPanelBrush(), Look::kAlertPanel);
    m_picture = m_panel->add(L"STATIC", L"", SS_OWNERDRAW, rectAt(10, 10, 33, 33), 0, L"Image1");
    m_panel->onDrawItem(
        m_picture, [this](HDC dc) { Pictures::drawPicture(dc, m_pictures.alarmClock(), 0, 0); });
    m_line =
        m_panel->add(L"STATIC", L"", SS_LEFT | SS_NOPREFIX, rectAt(54, 18, 320, 18), 0, L"sec");
    SendMessageW(m_line, WM_SETFONT, reinterpret_cast<WPARAM>(look.boldFont()), FALSE);
    m_hint = m_panel->add(L"STATIC", L"Press CANCEL to abort or IGNORE to to close this window",
                          SS_LEFT | SS_NOPREFIX, rectAt(10, 52, 363, 36), 0, L"bsSkinLabel2");
    SendMessageW(m_hint, WM_SETFONT, reinterpret_cast<WPARAM>(look.alertFont()), FALSE);
    createControl(hwnd(),
                  {L"BUTTON", L"CANCEL TIMER", WS_TABSTOP | BS_PUSHBUTTON, rectAt(82, 116, 105, 33),
                   ids::AlertCancel, L"ElPopupButton1"},
                  look.alertFont());
    createControl(hwnd(),
                  {L"BUTTON", L"IGNORE WARNING", WS_TABSTOP | BS_PUSHBUTTON,
                   rectAt(211, 116, 105, 33), ids::AlertIgnore, L"ElPopupButton2"},
                  look.alertFont());
    lookChanged();
}

AlertWindow::~AlertWindow() {
    m_panel.reset();
}

void AlertWindow::lookChanged() {
    takeNewFonts(hwnd(), m_look);
    m_panel->setBackground(m_look.alertPanelBrush(), Look::kAlertPanel);
    m_panel->setTextColour(m_line, Look::kAlertLine);
    m_panel->setTextColour(m_hint, Look::kAlertHint);
    RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void AlertWindow::showOrBringToFront() {
    if (!IsWindowVisible(hwnd())) {
        centreOnMainWindow();
        // WM_SHOWWINDOW runs the show's handler before this returns.
        ShowWindow(hwnd(), SW_SHOW);
    }
    SetWindowPos(hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(hwnd());
}

bool AlertWindow::isShowing() const {
    return IsWindowVisible(hwnd()) != 0;
}

void AlertWindow::setWarningLine(const std::string& line) {
    setText(m_line, line);
}

void AlertWindow::closeWindow() {
    ShowWindow(hwnd(), SW_HIDE);
}

void AlertWindow::centreOnMainWindow() {
    RECT around{};
    if (!m_mainWindow || !IsWindowVisible(m_mainWindow) || !GetWindowRect(m_mainWindow, &around))
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &around, 0);
    RECT own{};
    GetWindowRect(hwnd(), &own);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    SetWindowPos(hwnd(), nullptr, around.left + (around.right - around.left - width) / 2,
                 around.top + (around.bottom - around.top - height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT AlertWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND: {
        RECT area{};
        GetClientRect(hwnd(), &area);
        FillRect(reinterpret_cast<HDC>(wParam), &area, m_look.windowBrush());
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(hwnd(), &ps);
        // The panel's border.
        RECT panel = rectAt(7, 7, 385, 98);
        HBRUSH border = CreateSolidBrush(Look::kAlertPanelBorder);
        FrameRect(dc, &panel, border);
        DeleteObject(border);
        EndPaint(hwnd(), &ps);
        return 0;
    }
    case WM_SHOWWINDOW:
        // lParam 0: ShowWindow was called for this window itself (no restore, no owner).
        if (lParam == 0) {
            if (wParam) {
                if (m_visibility)
                    m_visibility(true);
                m_warnings.alertWindowShown();
            } else {
                m_warnings.alertWindowHidden();
                // Reported once the hide has happened.
                if (m_visibility)
                    PostMessageW(hwnd(), WM_APP, 0, 0);
            }
        }
        break;
    case WM_APP:
        if (m_visibility && !IsWindowVisible(hwnd()))
            m_visibility(false);
        return 0;
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED) {
            if (LOWORD(wParam) == ids::AlertCancel) {
                if (m_cancel)
                    m_cancel();
                return 0;
            }
            if (LOWORD(wParam) == ids::AlertIgnore) {
                m_warnings.ignoreWarning();
                return 0;
            }
        }
        break;
    case WM_CLOSE:
        closeWindow();
        return 0;
    default:
        break;
    }
    return Window::handleMessage(message, wParam, lParam);
}

} // namespace kelvane::win32
