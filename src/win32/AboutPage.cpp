#include "AboutPage.h"

#include "AboutTexts.h"
#include "CommandIds.h"
#include "Look.h"
#include "Panel.h"
#include "Pictures.h"
#include "Ui.h"
#include "Win32Wide.h"

#include <algorithm>

namespace kelvane::win32 {

namespace {

constexpr RECT kMemoPlace{88, 48, 88 + 313, 48 + 169};
constexpr int kScrollBarWidth = 16;
constexpr int kFaderWidth = 281;
constexpr int kFaderHeight = 14;

// An edit box wants "\r\n" between lines.
std::wstring memoText(const std::string& text) {
    std::wstring wide;
    for (const wchar_t c : toWide(text)) {
        if (c == L'\n')
            wide += L'\r';
        wide += c;
    }
    return wide;
}

int visibleLines(HWND memo) {
    HDC dc = GetDC(memo);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(memo, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(memo, dc);
    RECT area{};
    SendMessageW(memo, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
    const int line = std::max<int>(1, metrics.tmHeight);
    return std::max(1, static_cast<int>(area.bottom - area.top) / line);
}

} // namespace

AboutPage::AboutPage(Panel& page, const Pictures& pictures)
    : m_page(page)
    , m_pictures(pictures)
    , m_memoFont(createFont(L"Arial", pixelsOfPoints(8)))
    , m_menu(pictures) {
    RECT area{};
    GetClientRect(page.hwnd(), &area);

    m_emblem = page.add(L"STATIC", L"", SS_OWNERDRAW, rectAt(8, 8, 33, 33), 0, L"Image7");
    m_show =
        page.add(L"BUTTON", L"Show", WS_TABSTOP | BS_PUSHBUTTON,
                 rectAt(kMemoPlace.left, 14, 81, 25), ids::bsSkinMenuButton1, L"bsSkinMenuButton1");
    page.setHandCursor(m_show);
    // Siblings in one place: each is clipped by the one above it.
    const DWORD memoStyle =
        ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_TABSTOP | WS_CLIPSIBLINGS;
    m_history = page.add(L"EDIT", memoText(aboutHistoryText()).c_str(), memoStyle, kMemoPlace,
                         ids::history, L"history", WS_EX_CLIENTEDGE);
    m_thanks = page.add(L"EDIT", memoText(aboutThanksText()).c_str(), memoStyle, kMemoPlace,
                        ids::thanks, L"thanks", WS_EX_CLIENTEDGE);
    for (HWND memo : {m_history, m_thanks})
        SendMessageW(memo, WM_SETFONT, reinterpret_cast<WPARAM>(m_memoFont), FALSE);
    m_scrollBar = page.add(L"SCROLLBAR", L"", SBS_VERT,
                           rectAt(kMemoPlace.right, kMemoPlace.top, kScrollBarWidth,
                                  kMemoPlace.bottom - kMemoPlace.top),
                           ids::bsSkinScrollBar1, L"bsSkinScrollBar1");

    const int faderLeft =
        kMemoPlace.left + (kMemoPlace.right - kMemoPlace.left + kScrollBarWidth - kFaderWidth) / 2;
    m_fader = std::make_unique<TextFader>(
        page.hwnd(), L"TextFader3",
        rectAt(faderLeft, area.bottom - kFaderHeight - 1, kFaderWidth, kFaderHeight), page.look());
    m_fader->setLines(aboutFaderLines());
    m_fader->setActive(true);

    const auto& items = aboutMenuItems();
    for (std::size_t i = 0; i < items.size(); ++i)
        m_menu.addItem(ids::aboutMenu(i), toWide(items[i].caption).c_str(), items[i].picture);

    page.onCommand(ids::bsSkinMenuButton1, [this](int code) {
        if (code != BN_CLICKED)
            return;
        RECT button{};
        GetWindowRect(m_show, &button);
        m_menu.popUp(GetAncestor(m_page.hwnd(), GA_ROOT), {button.left, button.bottom});
    });
    page.onScroll(m_scrollBar, [this](int request) { scroll(request); });
    page.onDrawItem(m_emblem, [this](HDC dc) { paintEmblem(dc); });

    // The thanks were made last, so they lie on top and take the bar.
    SetWindowPos(m_thanks, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    attachScrollBar(m_thanks);
}

AboutPage::~AboutPage() {
    m_fader.reset();
    DeleteObject(m_memoFont);
}

bool AboutPage::command(int id) {
    if (id == ids::aboutMenu(0)) {
        showThanks();
        return true;
    }
    if (id == ids::aboutMenu(1)) {
        showHistory();
        return true;
    }
    return false;
}

void AboutPage::showThanks() {
    ShowWindow(m_history, SW_HIDE);
    ShowWindow(m_thanks, SW_SHOW);
    attachScrollBar(m_thanks);
}

void AboutPage::showHistory() {
    ShowWindow(m_thanks, SW_HIDE);
    ShowWindow(m_history, SW_SHOW);
    attachScrollBar(m_history);
}

void AboutPage::attachScrollBar(HWND memo) {
    m_scrolled = memo;
    // Back to the top of the memo, then the bar's range is its lines beyond the first page.
    SendMessageW(memo, EM_LINESCROLL, 0, -SendMessageW(memo, EM_GETFIRSTVISIBLELINE, 0, 0));
    const int lines = static_cast<int>(SendMessageW(memo, EM_GETLINECOUNT, 0, 0));
    const int page = visibleLines(memo);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = std::max(0, lines - 1);
    info.nPage = static_cast<UINT>(page);
    info.nPos = 0;
    SetScrollInfo(m_scrollBar, SB_CTL, &info, TRUE);
}

void AboutPage::scroll(int request) {
    if (!m_scrolled)
        return;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(m_scrollBar, SB_CTL, &info);
    const int last = std::max(0, info.nMax - static_cast<int>(info.nPage) + 1);
    int position = info.nPos;
    switch (request) {
    case SB_LINEUP:
        --position;
        break;
    case SB_LINEDOWN:
        ++position;
        break;
    case SB_PAGEUP:
        position -= static_cast<int>(info.nPage);
        break;
    case SB_PAGEDOWN:
        position += static_cast<int>(info.nPage);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        position = info.nTrackPos;
        break;
    case SB_TOP:
        position = 0;
        break;
    case SB_BOTTOM:
        position = last;
        break;
    default:
        return;
    }
    position = std::clamp(position, 0, last);
    const int first = static_cast<int>(SendMessageW(m_scrolled, EM_GETFIRSTVISIBLELINE, 0, 0));
    SendMessageW(m_scrolled, EM_LINESCROLL, 0, position - first);
    info.fMask = SIF_POS;
    info.nPos = position;
    SetScrollInfo(m_scrollBar, SB_CTL, &info, TRUE);
}

void AboutPage::paintEmblem(HDC dc) {
    Pictures::drawPicture(dc, m_pictures.emblem(), 0, 0);
}

} // namespace kelvane::win32
