#include "MainWindow.h"

#include "ApplicationWindow.h"
#include "ClockPort.h"
#include "CommandIds.h"
#include "GeneralSettings.h"
#include "Look.h"
#include "MainTimerPage.h"
#include "MessageBoxPort.h"
#include "Pictures.h"
#include "ShutDownSettingsPage.h"
#include "Ui.h"
#include "UptimeText.h"
#include "Win32Wide.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>
#include <windowsx.h>

namespace kelvane::win32 {

namespace {

constexpr UINT kTrayMessage = WM_APP + 10;
constexpr int kSnapDistance = 10;
constexpr double kButtonRadius = 3;

RECT rectOf(const FrameBox& box) {
    return rectAt(box.left, box.top, box.width, box.height);
}

FrameBox boxOf(const RECT& rect) {
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

COLORREF colourOf(const SkinColour& colour) {
    return RGB(colour.red, colour.green, colour.blue);
}

void fillRect(HDC dc, const RECT& rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void verticalGradient(HDC dc, const RECT& rect, COLORREF top, COLORREF bottom) {
    TRIVERTEX vertices[2] = {{rect.left, rect.top, static_cast<COLOR16>(GetRValue(top) << 8),
                              static_cast<COLOR16>(GetGValue(top) << 8),
                              static_cast<COLOR16>(GetBValue(top) << 8), 0},
                             {rect.right, rect.bottom, static_cast<COLOR16>(GetRValue(bottom) << 8),
                              static_cast<COLOR16>(GetGValue(bottom) << 8),
                              static_cast<COLOR16>(GetBValue(bottom) << 8), 0}};
    GRADIENT_RECT span{0, 1};
    GradientFill(dc, vertices, 2, &span, 1, GRADIENT_FILL_RECT_V);
}

// A premultiplied pixel of `colour` at `coverage` (0 to 1) of its opacity.
struct Premultiplied {
    double blue = 0, green = 0, red = 0, alpha = 0;

    static Premultiplied of(const SkinColour& colour, double coverage) {
        const double a = colour.alpha / 255.0 * coverage;
        return {colour.blue * a, colour.green * a, colour.red * a, a};
    }
    // `top` over this.
    void under(const Premultiplied& top) {
        blue = top.blue + blue * (1 - top.alpha);
        green = top.green + green * (1 - top.alpha);
        red = top.red + red * (1 - top.alpha);
        alpha = top.alpha + alpha * (1 - top.alpha);
    }
    std::uint32_t packed() const {
        const auto byte = [](double v) { return static_cast<std::uint32_t>(v + 0.5) & 0xFFu; };
        return byte(blue) | byte(green) << 8 | byte(red) << 16 | byte(alpha * 255) << 24;
    }
};

// Premultiplied 32-bit pixels, `width` x `height` top down, laid over `dc` at `at`.
void blendPixels(HDC dc, POINT at, int width, int height,
                 const std::vector<std::uint32_t>& pixels) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap)
        return;
    std::copy(pixels.begin(), pixels.end(), static_cast<std::uint32_t*>(bits));
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, bitmap);
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(dc, at.x, at.y, width, height, source, 0, 0, width, height, blend);
    SelectObject(source, old);
    DeleteDC(source);
    DeleteObject(bitmap);
}

// A caption button's face as the Linux program draws it: a rectangle with corners rounded by
// kButtonRadius, filled with `face` and outlined by a one-pixel `outline`, both smoothed.
std::vector<std::uint32_t> buttonFace(int width, int height, const SkinColour& face,
                                      const SkinColour& outline) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    // The outline runs through the centres of the outermost pixels.
    const double halfWidth = (width - 1) / 2.0;
    const double halfHeight = (height - 1) / 2.0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double qx = std::abs(x - halfWidth) - (halfWidth - kButtonRadius);
            const double qy = std::abs(y - halfHeight) - (halfHeight - kButtonRadius);
            // Signed distance from the outline: negative inside.
            const double distance = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) +
                                    std::min(std::max(qx, qy), 0.0) - kButtonRadius;
            Premultiplied pixel = Premultiplied::of(face, std::clamp(0.5 - distance, 0.0, 1.0));
            pixel.under(Premultiplied::of(outline, std::clamp(1 - std::abs(distance), 0.0, 1.0)));
            pixels[static_cast<std::size_t>(y) * width + x] = pixel.packed();
        }
    }
    return pixels;
}

// A premultiplied picture stretched over `rect`.
void stretchPicture(HDC dc, HBITMAP picture, const RECT& rect) {
    BITMAP info{};
    if (!GetObjectW(picture, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0)
        return;
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, picture);
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, source, 0,
               0, info.bmWidth, info.bmHeight, blend);
    SelectObject(source, old);
    DeleteDC(source);
}

COLORREF mixed(COLORREF a, COLORREF b, double part) {
    const auto mix = [part](int x, int y) { return static_cast<int>(x + (y - x) * part + 0.5); };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)),
               mix(GetBValue(a), GetBValue(b)));
}

} // namespace

MainWindow::MainWindow(const Parts& parts)
    : m_scheduler(parts.scheduler)
    , m_general(parts.general)
    , m_messages(parts.messages)
    , m_tickCount(parts.tickCount)
    , m_look(parts.look)
    , m_pictures(parts.pictures)
    , m_application(parts.application)
    , m_commands(parts.scheduler, parts.messages, parts.tickCount, *this)
    , m_trayMenu(parts.pictures)
    , m_systemMenu(parts.pictures) {
    const SkinFrame& frame = m_look.frame();
    const int border = frame.borderWidth;
    const int width = kClientWidth + 2 * border;
    const int height = kClientHeight + 2 * border + frame.captionHeight;
    // The window system would cascade an overlapped window; a popup is placed in the middle
    // of the work area instead (a saved position replaces it).
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    createWindow(L"TForm1", WS_EX_CONTROLPARENT, toWide(kDesignCaption).c_str(),
                 WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX,
                 rectAt(work.left + (work.right - work.left - width) / 2,
                        work.top + (work.bottom - work.top - height) / 2, width, height),
                 m_application.hwnd(), CS_DBLCLKS, m_pictures.programIcon());
    setObjectName(hwnd(), L"TForm1");
    m_taskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");

    m_content = std::make_unique<Panel>(
        hwnd(), L"TForm1Client",
        rectAt(border, border + frame.captionHeight, kClientWidth, kClientHeight), m_look,
        m_look.windowBrush(), m_look.window());
    buildPages();

    m_mainPage = std::make_unique<MainTimerPage>(page(Page::Main), m_scheduler, m_pictures);
    m_shutDownSettings =
        std::make_unique<ShutDownSettingsPage>(page(Page::ShutSettings), m_scheduler);
    m_effectLabels.addLabel(&m_mainPage->actionLabel());
    m_effectLabels.addLabel(&m_mainPage->countdownLabel());

    m_tray = std::make_unique<TrayIcon>(hwnd(), kTrayMessage, m_pictures);
    buildTrayMenu();
    const auto& systemItems = systemMenuItems();
    for (std::size_t i = 0; i < systemItems.size(); ++i) {
        if (i == 2)
            m_systemMenu.addSeparator();
        m_systemMenu.addItem(ids::systemMenu(i), toWide(systemItems[i].caption).c_str());
    }

    m_shell = std::make_unique<WindowShell>(hwnd(), m_application, *m_tray);
    // The icon shows again after a restore from the tray.
    m_shell->setRestoredFromTrayHook([this] { m_tray->setIconVisible(true); });
    m_application.setMinimizedHook([this] { m_shell->state().minimizedExternally(); });
    m_application.setRestoredHook([this] { m_shell->state().restoredByTaskbar(); });
    m_application.setCloseHook([this] { close(); });
    // The skinned frame takes the tray icon: MinimizeToTray starts clear.
    m_shell->state().windowLoaded();
    m_general.setMinimizeToTrayHook([this](bool set) { m_shell->state().settingsLoaded(set); });

    m_scheduler.setView(this);
    windowResized();
}

MainWindow::~MainWindow() {
    m_general.setMinimizeToTrayHook(nullptr);
    m_scheduler.setView(nullptr);
    m_application.setMinimizedHook(nullptr);
    m_application.setRestoredHook(nullptr);
    m_application.setCloseHook(nullptr);
}

void MainWindow::buildPages() {
    for (const PageControlRow& row : pageControlRows()) {
        Panel& holder = row.holder ? page(*row.holder) : *m_content;
        RECT area{};
        GetClientRect(holder.hwnd(), &area);
        auto& control = m_controls[static_cast<std::size_t>(row.id)];
        control = std::make_unique<PageControl>(holder, toWide(row.name).c_str(),
                                                rectAt(2, 2, area.right - 4, area.bottom - 4),
                                                ids::pageControl(row.id));
        const std::vector<Page> pages = pagesOf(row.id);
        for (const Page each : pages) {
            const PageRow& pageInfo = pageRow(each);
            auto& panel = m_pagePanels[static_cast<std::size_t>(each)];
            panel = std::make_unique<Panel>(holder.hwnd(), toWide(pageInfo.name).c_str(),
                                            control->pageArea(), m_look, m_look.pageBrush(),
                                            m_look.page());
            control->addPage(*panel, toWide(pageInfo.caption).c_str());
        }
        // A page is entered when it comes to the front all the way out to the window; the page
        // in front inside it comes with it.
        control->setChangeHandler([this, pages](int index) {
            for (const Page entered : m_fronts.pageShown(pages[static_cast<std::size_t>(index)]))
                if (m_pageEntered)
                    m_pageEntered(entered);
        });
    }
}

Panel& MainWindow::page(const std::wstring& name) const {
    for (const auto& page : m_pagePanels)
        if (objectName(page->hwnd()) == name)
            return *page;
    return *m_content;
}

void MainWindow::showPage(Page which) {
    for (const Page each : PageFronts::wayOut(which)) {
        PageControl& control = *m_controls[static_cast<std::size_t>(pageRow(each).control)];
        control.showPage(control.indexOf(page(each)));
    }
}

void MainWindow::buildTrayMenu() {
    // The menu each depth's items go into: a submenu opens the next depth.
    std::vector<PopupMenu*> menus{&m_trayMenu};
    for (const MenuItem& item : trayMenuItems()) {
        menus.resize(static_cast<std::size_t>(item.depth) + 1);
        std::wstring caption = toWide(item.caption);
        if (item.command == MenuCommand::None) {
            menus.push_back(&menus.back()->addSubmenu(caption.c_str(), item.picture));
            continue;
        }
        if (item.shortcut)
            caption += L"\t" + toWide(item.shortcut);
        menus.back()->addItem(ids::of(item.command), caption.c_str(), item.picture);
    }
}

bool MainWindow::command(int id) {
    for (const MenuItem& item : trayMenuItems()) {
        if (item.command != MenuCommand::None && id == ids::of(item.command)) {
            m_commands.run(item.command);
            return true;
        }
    }
    switch (id) {
    case ids::Close:
        exitProgram();
        return true;
    case ids::Minimize:
        minimizeButton();
        return true;
    case ids::RollUp:
        setRolledUp(!m_rolledUp);
        return true;
    default:
        break;
    }
    if (m_mainPage->command(id))
        return true;
    for (const auto& target : m_commandTargets)
        if (target(id))
            return true;
    return false;
}

void MainWindow::showTrayIcon() {
    m_tray->setIconIndex(12);
    m_tray->setIconVisible(true);
    m_shell->state().windowCreated();
}

void MainWindow::showAtStart() {
    m_application.showButton();
    ShowWindow(hwnd(), SW_SHOW);
    SetForegroundWindow(hwnd());
}

void MainWindow::restoreWindow() {
    m_shell->state().restore();
}

void MainWindow::sendToTray() {
    m_shell->state().sendToTray();
}

void MainWindow::exitProgram() {
    close();
}

void MainWindow::bringForward(const std::string& /*activationToken*/) {
    // Windows lets the later start hand the foreground over itself (AllowSetForegroundWindow).
    if (!m_closing)
        restoreWindow();
}

void MainWindow::windowResized() {
    if (!m_shell)
        return; // the window's creation: the constructor reports its first size
    RECT window{};
    GetWindowRect(hwnd(), &window);
    const SIZE size{window.right - window.left, window.bottom - window.top};
    // The window system may confirm a size already reported; that is no new sizing.
    if (size.cx == m_reportedSize.cx && size.cy == m_reportedSize.cy)
        return;
    m_reportedSize = size;
    m_shell->state().formResize(m_general.trayWhenMinimized());
}

void MainWindow::setRolledUp(bool rolledUp) {
    if (rolledUp == m_rolledUp)
        return;
    m_rolledUp = rolledUp;
    m_systemMenu.setChecked(ids::RollUp, rolledUp);
    fitToFrame();
}

void MainWindow::fitToFrame() {
    const FrameGeometry geometry = frameGeometry();
    const FrameBox size = geometry.windowSize(kClientWidth, kClientHeight, m_rolledUp);
    SetWindowPos(hwnd(), nullptr, 0, 0, size.width, size.height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(m_content->hwnd(), nullptr, geometry.marginLeft(), geometry.marginTop(), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(hwnd(), nullptr, TRUE);
}

void MainWindow::minimizeButton() {
    m_shell->state().minimizeButton();
}

void MainWindow::lookChanged() {
    takeNewFonts(hwnd(), m_look);
    m_content->setBackground(m_look.windowBrush(), m_look.window());
    for (const auto& page : m_pagePanels)
        page->setBackground(m_look.pageBrush(), m_look.page());
    m_mainPage->lookChanged(m_look);
    fitToFrame();
    RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void MainWindow::close() {
    if (m_closing)
        return;
    m_closing = true;
    if (m_onClose) {
        // A failure here (the start-up entry cannot be written) is reported; the program
        // still ends, as the user asked.
        try {
            m_onClose();
        } catch (const std::exception& error) {
            m_messages.plainMessage(error.what(), MessageType::Error);
        }
    }
    if (m_shell->state().close() && !m_endingSession)
        m_shell->growFromCentre();
    m_tray->setIconVisible(false);
    DestroyWindow(hwnd());
    if (m_onEnd)
        m_onEnd();
    else
        PostQuitMessage(0);
}

void MainWindow::showCountdown(const std::string& text) {
    m_mainPage->countdownLabel().setText(text);
}

void MainWindow::showActionCaption(const std::string& text) {
    m_mainPage->actionLabel().setText(text);
}

void MainWindow::showTimeGroupCaption(const std::string& text) {
    m_shutDownSettings->showTimeGroupCaption(text);
}

void MainWindow::showTrayHint(const std::string& text) {
    m_tray->setHint(text);
}

void MainWindow::showApplicationTitle(const std::string& text) {
    m_application.setTitle(text);
}

void MainWindow::showWindowCaption(const std::string& text) {
    setText(hwnd(), text);
}

void MainWindow::showCheckedAction(PowerAction action) {
    m_shutDownSettings->showCheckedAction(action);
}

void MainWindow::showMainPageIfSettingsShowing() {
    if (m_fronts.inFront(PageControlId::Window) == Page::ShutDownSettings)
        showPage(Page::Main);
}

void MainWindow::closeMainWindow() {
    close();
}

WindowRect MainWindow::normalRect() const {
    RECT rect{};
    GetWindowRect(hwnd(), &rect);
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

void MainWindow::setBounds(const WindowRect& bounds) {
    // The window keeps its fixed size; the stored rectangle places it.
    SetWindowPos(hwnd(), nullptr, bounds.left, bounds.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

FrameGeometry MainWindow::frameGeometry() const {
    const SkinFrame& frame = m_look.frame();
    return FrameGeometry({frame.captionHeight, frame.borderWidth, frame.buttonWidth,
                          frame.buttonHeight, frame.buttonSpacing});
}

RECT MainWindow::captionRect() const {
    RECT window{};
    GetClientRect(hwnd(), &window);
    return rectOf(frameGeometry().captionRect(window.right));
}

RECT MainWindow::buttonRect(FrameButton button) const {
    const RECT caption = captionRect();
    FrameBox box;
    switch (button) {
    case FrameButton::SystemMenu:
        box =
            frameGeometry().buttonRect(CaptionButtonKind::SystemMenu, caption.right - caption.left);
        break;
    case FrameButton::Minimize:
        box = frameGeometry().buttonRect(CaptionButtonKind::Minimize, caption.right - caption.left);
        break;
    case FrameButton::RollUp:
        box = frameGeometry().buttonRect(CaptionButtonKind::RollUp, caption.right - caption.left);
        break;
    case FrameButton::None:
        return {};
    }
    box.left += caption.left;
    box.top += caption.top;
    return rectOf(box);
}

MainWindow::FrameButton MainWindow::buttonAt(POINT point) const {
    for (FrameButton button :
         {FrameButton::SystemMenu, FrameButton::RollUp, FrameButton::Minimize}) {
        const RECT rect = buttonRect(button);
        if (PtInRect(&rect, point))
            return button;
    }
    return FrameButton::None;
}

void MainWindow::paintButton(HDC dc, FrameButton button) {
    const SkinFrame& frame = m_look.frame();
    const RECT rect = buttonRect(button);
    const bool pressed = m_pressed == button;
    const bool hover = !pressed && m_hover == button;
    HBITMAP picture = m_look.picture(SkinPicture::Button);
    if (pressed && m_look.picture(SkinPicture::ButtonPressed))
        picture = m_look.picture(SkinPicture::ButtonPressed);
    else if (hover && m_look.picture(SkinPicture::ButtonHover))
        picture = m_look.picture(SkinPicture::ButtonHover);
    if (picture) {
        stretchPicture(dc, picture, rect);
    } else {
        const SkinColour& face = pressed ? frame.buttonPressed
                                 : hover ? frame.buttonHover
                                         : frame.buttonFace;
        blendPixels(
            dc, {rect.left, rect.top}, rect.right - rect.left, rect.bottom - rect.top,
            buttonFace(rect.right - rect.left, rect.bottom - rect.top, face, frame.buttonOutline));
    }

    // The glyphs, on whole pixels.
    const COLORREF glyph = colourOf(frame.buttonGlyph);
    const int cx = (rect.left + rect.right) / 2;
    const int cy = (rect.top + rect.bottom) / 2;
    switch (button) {
    case FrameButton::SystemMenu:
        for (int i = -1; i <= 1; ++i)
            fillRect(dc, rectAt(cx - 4, cy - 1 + 3 * i, 8, 2), glyph);
        break;
    case FrameButton::Minimize:
        fillRect(dc, rectAt(cx - 4, cy + 2, 8, 2), glyph);
        break;
    case FrameButton::RollUp: {
        // A chevron up folds the window; down, while rolled up, unfolds it.
        const int dir = m_rolledUp ? 1 : -1;
        HPEN pen = CreatePen(PS_SOLID, 2, glyph);
        HGDIOBJ old = SelectObject(dc, pen);
        const POINT chevron[] = {
            {cx - 4, cy - 2 * dir}, {cx, cy + 2 * dir}, {cx + 4, cy - 2 * dir}};
        Polyline(dc, chevron, 3);
        SelectObject(dc, old);
        DeleteObject(pen);
        break;
    }
    case FrameButton::None:
        break;
    }
}

void MainWindow::paintFrame(HDC dc) {
    const SkinFrame& frame = m_look.frame();
    RECT all{};
    GetClientRect(hwnd(), &all);
    const int b = frame.borderWidth;
    fillRect(dc, all, colourOf(frame.borderFace));
    HBRUSH dark = CreateSolidBrush(colourOf(frame.borderDark));
    FrameRect(dc, &all, dark);
    HPEN light = CreatePen(PS_SOLID, 1, colourOf(frame.borderLight));
    HGDIOBJ oldPen = SelectObject(dc, light);
    MoveToEx(dc, all.left + 1, all.bottom - 2, nullptr);
    LineTo(dc, all.left + 1, all.top + 1);
    LineTo(dc, all.right - 1, all.top + 1);

    const RECT caption = captionRect();
    HBITMAP picture = m_look.picture(SkinPicture::Caption);
    if (!m_active && m_look.picture(SkinPicture::CaptionInactive))
        picture = m_look.picture(SkinPicture::CaptionInactive);
    const COLORREF top = colourOf(m_active ? frame.captionTop : frame.captionTopInactive);
    const COLORREF bottom = colourOf(m_active ? frame.captionBottom : frame.captionBottomInactive);
    if (picture) {
        // The colours stand behind the picture, for a picture that is not opaque.
        verticalGradient(dc, caption, top, bottom);
        stretchPicture(dc, picture, caption);
    } else {
        verticalGradient(dc, caption, top, bottom);
        MoveToEx(dc, caption.left, caption.top, nullptr);
        LineTo(dc, caption.right, caption.top);
    }
    SelectObject(dc, oldPen);
    DeleteObject(light);
    if (!m_rolledUp) {
        RECT client =
            rectAt(b - 1, b + frame.captionHeight - 1, kClientWidth + 2, kClientHeight + 2);
        FrameRect(dc, &client, dark);
    }
    DeleteObject(dark);

    for (FrameButton button : {FrameButton::SystemMenu, FrameButton::RollUp, FrameButton::Minimize})
        paintButton(dc, button);

    const std::wstring text = toWide(textOf(hwnd()));
    RECT textRect = caption;
    textRect.left = buttonRect(FrameButton::SystemMenu).right + 6;
    textRect.right = buttonRect(FrameButton::RollUp).left - 6;
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ oldFont = SelectObject(dc, m_look.captionFont());
    const UINT format = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX;
    // A one-pixel shadow, black at a third, keeps light text readable on the lighter top.
    RECT shadow = textRect;
    OffsetRect(&shadow, 1, 1);
    SetTextColor(dc, mixed(mixed(top, bottom, 0.5), RGB(0, 0, 0), 90.0 / 255));
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &shadow, format);
    SetTextColor(dc, colourOf(m_active ? frame.captionText : frame.captionTextInactive));
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect, format);
    SelectObject(dc, oldFont);
}

void MainWindow::popUpSystemMenu() {
    const RECT button = buttonRect(FrameButton::SystemMenu);
    POINT at{button.left, button.bottom};
    ClientToScreen(hwnd(), &at);
    m_systemMenu.popUp(hwnd(), at);
    m_pressed = FrameButton::None;
    InvalidateRect(hwnd(), &button, FALSE);
}

void MainWindow::snap(RECT& window) const {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromRect(&window, MONITOR_DEFAULTTONEAREST), &monitor))
        return;
    window = rectOf(FrameGeometry::snapped(boxOf(window), boxOf(monitor.rcWork), kSnapDistance));
}

LRESULT MainWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!m_shell) // still in the constructor
        return Window::handleMessage(message, wParam, lParam);
    if (message == kTrayMessage) {
        switch (m_tray->mouseMessage(lParam)) {
        case TrayIcon::Event::OpenMenu: {
            POINT at{};
            GetCursorPos(&at);
            m_trayMenu.popUp(hwnd(), at, TPM_RIGHTALIGN | TPM_BOTTOMALIGN);
            break;
        }
        case TrayIcon::Event::DoubleClick:
            m_shell->state().trayDoubleClick();
            break;
        case TrayIcon::Event::None:
            break;
        }
        return 0;
    }
    if (m_taskbarCreated != 0 && message == m_taskbarCreated) {
        m_tray->taskbarCreated();
        return 0;
    }
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(hwnd(), &ps);
        paintFrame(dc);
        EndPaint(hwnd(), &ps);
        return 0;
    }
    case WM_NCHITTEST: {
        POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ScreenToClient(hwnd(), &point);
        const RECT caption = captionRect();
        if (PtInRect(&caption, point) && buttonAt(point) == FrameButton::None)
            return HTCAPTION;
        return HTCLIENT;
    }
    case WM_LBUTTONDOWN: {
        const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        m_pressed = buttonAt(point);
        if (m_pressed == FrameButton::None)
            break;
        InvalidateRect(hwnd(), nullptr, FALSE);
        if (m_pressed == FrameButton::SystemMenu) {
            popUpSystemMenu();
            return 0;
        }
        SetCapture(hwnd());
        return 0;
    }
    case WM_LBUTTONUP: {
        if (m_pressed == FrameButton::None)
            break;
        ReleaseCapture();
        const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        const FrameButton pressed = m_pressed;
        m_pressed = FrameButton::None;
        InvalidateRect(hwnd(), nullptr, FALSE);
        if (buttonAt(point) == pressed) {
            if (pressed == FrameButton::RollUp)
                setRolledUp(!m_rolledUp);
            else if (pressed == FrameButton::Minimize)
                minimizeButton();
        }
        return 0;
    }
    case WM_MOUSEMOVE: {
        const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        const FrameButton hover = buttonAt(point);
        if (hover != m_hover) {
            m_hover = hover;
            InvalidateRect(hwnd(), nullptr, FALSE);
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd(), 0};
            TrackMouseEvent(&track);
        }
        return 0;
    }
    case WM_MOUSELEAVE:
        m_hover = FrameButton::None;
        InvalidateRect(hwnd(), nullptr, FALSE);
        return 0;
    case WM_NCRBUTTONUP:
        if (wParam == HTCAPTION) {
            m_systemMenu.popUp(hwnd(), {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return 0;
        }
        break;
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_MINIMIZE:
            minimizeButton();
            return 0;
        case SC_CLOSE:
            close();
            return 0;
        case SC_KEYMENU:
            if (lParam == L' ') {
                popUpSystemMenu();
                return 0;
            }
            break;
        default:
            break;
        }
        break;
    case WM_MEASUREITEM:
        if (PopupMenu::measurePicture(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)))
            return TRUE;
        break;
    case WM_DRAWITEM:
        if (PopupMenu::drawPicture(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), m_pictures))
            return TRUE;
        break;
    case WM_MOVING:
        snap(*reinterpret_cast<RECT*>(lParam));
        return TRUE;
    case WM_SIZE:
        windowResized();
        break;
    case WM_NCACTIVATE:
        m_active = wParam != FALSE;
        InvalidateRect(hwnd(), nullptr, FALSE);
        return TRUE;
    case WM_SETTEXT: {
        const LRESULT result = Window::handleMessage(message, wParam, lParam);
        const RECT caption = captionRect();
        InvalidateRect(hwnd(), &caption, FALSE);
        return result;
    }
    case WM_SHOWWINDOW:
        if (wParam && lParam == 0)
            PostMessageW(hwnd(), WM_APP + 11, 0, 0);
        break;
    case WM_APP + 11:
        // Shown by any way other than the commands (they have set the state already).
        if (IsWindowVisible(hwnd()))
            m_shell->state().windowShown();
        return 0;
    case WM_COMMAND:
        // Menu items and accelerators; controls notify their own pages.
        if (lParam == 0 && command(LOWORD(wParam)))
            return 0;
        break;
    case WM_CLOSE:
        close();
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        if (wParam) {
            m_endingSession = true;
            close();
        }
        return 0;
    default:
        break;
    }
    return Window::handleMessage(message, wParam, lParam);
}

} // namespace kelvane::win32
