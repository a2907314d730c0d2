#include "MainTimerPage.h"

#include "CommandIds.h"
#include "Look.h"
#include "Panel.h"
#include "Scheduler.h"
#include "Ui.h"
#include "Win32Wide.h"

namespace kelvane::win32 {

namespace {

constexpr int kButtonWidth = 105;
constexpr int kButtonHeight = 30;
constexpr int kButtonGap = 8;

} // namespace

MainTimerPage::MainTimerPage(Panel& page, Scheduler& scheduler, const Pictures& pictures)
    : m_page(page)
    , m_scheduler(scheduler)
    , m_actionFont(createFont(L"Verdana", 29, true))
    , m_countdownFont(createFont(L"Verdana", 32, true))
    , m_quickActionMenu(pictures) {
    RECT area{};
    GetClientRect(page.hwnd(), &area);
    const int width = area.right;
    // The texts come from the scheduler when the window attaches to it.
    m_actionLabel =
        std::make_unique<EffectLabel>(page.hwnd(), L"act", rectAt(0, 12, width, 64), m_actionFont);
    m_countdownLabel = std::make_unique<EffectLabel>(page.hwnd(), L"time", rectAt(0, 84, width, 70),
                                                     m_countdownFont);

    const int buttonsLeft = (width - 3 * kButtonWidth - 2 * kButtonGap) / 2;
    const int buttonsTop = area.bottom - kButtonHeight - 10;
    const auto buttonAt = [&](int i) {
        return rectAt(buttonsLeft + i * (kButtonWidth + kButtonGap), buttonsTop, kButtonWidth,
                      kButtonHeight);
    };
    m_start = page.add(L"BUTTON", L"Start Timer", WS_TABSTOP | BS_PUSHBUTTON, buttonAt(0),
                       ids::ElPopupButton3, L"ElPopupButton3");
    m_cancel = page.add(L"BUTTON", L"Cancel Timer", WS_TABSTOP | BS_PUSHBUTTON, buttonAt(1),
                        ids::Cancel, L"Cancel");
    m_quickAction = page.add(L"BUTTON", L"Quick Action", WS_TABSTOP | BS_PUSHBUTTON, buttonAt(2),
                             ids::bsSkinMenuSpeedButton1, L"bsSkinMenuSpeedButton1");
    for (HWND button : {m_start, m_cancel, m_quickAction})
        page.setHandCursor(button);

    const auto& quick = quickActionItems();
    for (std::size_t i = 0; i < quick.size(); ++i)
        m_quickActionMenu.addItem(ids::quickAction(i), toWide(quick[i].caption).c_str(),
                                  quick[i].picture, i == 0);

    page.onCommand(ids::ElPopupButton3, [this](int code) {
        if (code == BN_CLICKED)
            m_scheduler.startCountdown(StartFrom::Button);
    });
    page.onCommand(ids::Cancel, [this](int code) {
        if (code == BN_CLICKED)
            m_scheduler.cancelCountdown();
    });
    page.onCommand(ids::bsSkinMenuSpeedButton1, [this](int code) {
        if (code != BN_CLICKED)
            return;
        RECT button{};
        GetWindowRect(m_quickAction, &button);
        // Dropped down below the button; the menu's commands come back to the main window.
        m_quickActionMenu.popUp(GetAncestor(m_page.hwnd(), GA_ROOT), {button.left, button.bottom});
    });
    lookChanged(page.look());
}

MainTimerPage::~MainTimerPage() {
    m_actionLabel.reset();
    m_countdownLabel.reset();
    DeleteObject(m_actionFont);
    DeleteObject(m_countdownFont);
}

bool MainTimerPage::command(int id) {
    const auto& quick = quickActionItems();
    for (std::size_t i = 0; i < quick.size(); ++i) {
        if (id == ids::quickAction(i)) {
            m_scheduler.quickAction(quick[i].action);
            return true;
        }
    }
    return false;
}

void MainTimerPage::lookChanged(const Look& look) {
    m_actionLabel->setBackground(look.page());
    m_countdownLabel->setBackground(look.page());
}

} // namespace kelvane::win32
