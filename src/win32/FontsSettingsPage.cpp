#include "FontsSettingsPage.h"

#include "ColorNames.h"
#include "CommandIds.h"
#include "FontSettings.h"
#include "Look.h"
#include "Panel.h"
#include "SettingsFile.h"
#include "Ui.h"
#include "Win32Wide.h"

namespace kelvane::win32 {

namespace {

constexpr ColorValue clBlack = rgbColor(0, 0, 0);
constexpr int kItemHeight = 16;
constexpr int kSwatchWidth = 22;

struct ColourList {
    int id;
    const wchar_t* name;
    const wchar_t* caption;
    int initialIndex;
    void (FontSettings::*select)(int);
};

int selectionOf(HWND list) {
    return static_cast<int>(SendMessageW(list, CB_GETCURSEL, 0, 0));
}

// An item's background and text colours: the selection's, or the list's own.
void itemColours(HDC dc, const DRAWITEMSTRUCT& item, const Look& look) {
    const bool selected = (item.itemState & ODS_SELECTED) && !(item.itemState & ODS_COMBOBOXEDIT);
    const bool focused = (item.itemState & ODS_SELECTED) && (item.itemState & ODS_FOCUS);
    const bool highlighted = selected || focused;
    HBRUSH brush = highlighted ? GetSysColorBrush(COLOR_HIGHLIGHT) : look.baseBrush();
    FillRect(dc, &item.rcItem, brush);
    SetTextColor(dc, highlighted ? GetSysColor(COLOR_HIGHLIGHTTEXT) : look.baseText());
    SetBkMode(dc, TRANSPARENT);
}

void drawText(HDC dc, const std::wstring& text, RECT place) {
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &place,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

} // namespace

FontsSettingsPage::FontsSettingsPage(Panel& page, FontSettings& model, SettingsFile& settings)
    : m_page(page)
    , m_model(model)
    , m_exampleFont(createFont(L"MS Sans Serif", 24, true)) {
    RECT area{};
    GetClientRect(page.hwnd(), &area);
    const int width = area.right;
    page.addGroup(L"Select font Colours", rectAt(6, 4, width - 12, 126));

    const ColourList lists[] = {
        {ids::colorcombo, L"colorcombo", L"Font colour", model.fontColorIndex(),
         &FontSettings::selectFontColor},
        {ids::font_near_col, L"font_near_col", L"Near Colour", model.nearColorIndex(),
         &FontSettings::selectNearColor},
        {ids::font_far_col, L"font_far_col", L"Far Colour", model.farColorIndex(),
         &FontSettings::selectFarColor},
    };
    int top = 26;
    for (const ColourList& entry : lists) {
        page.add(L"STATIC", entry.caption, SS_LEFTNOWORDWRAP, rectAt(16, top + 3, 84, 16), 0,
                 nullptr);
        HWND list = page.add(L"COMBOBOX", L"",
                             WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED |
                                 CBS_HASSTRINGS,
                             rectAt(100, top, 140, 300), entry.id, entry.name);
        SendMessageW(list, CB_SETITEMHEIGHT, 0, kItemHeight);
        SendMessageW(list, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), kItemHeight);
        for (const ColorName& colour : offeredColors())
            SendMessageW(list, CB_ADDSTRING, 0,
                         reinterpret_cast<LPARAM>(toWide(colour.identifier).c_str()));
        SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(entry.initialIndex), 0);
        page.onDrawListItem(list, [this](const DRAWITEMSTRUCT& item) { drawColourItem(item); });
        const auto select = entry.select;
        page.onCommand(entry.id, [this, list, select](int code) {
            if (code == CBN_SELCHANGE)
                (m_model.*select)(selectionOf(list));
        });
        top += 30;
    }

    constexpr int right = 262;
    page.add(L"STATIC", L"Effect type", SS_LEFTNOWORDWRAP, rectAt(right, 29, 70, 16), 0, nullptr);
    m_effect =
        page.add(L"COMBOBOX", L"",
                 WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                 rectAt(right + 72, 26, width - right - 88, 200), ids::font_effect, L"font_effect");
    SendMessageW(m_effect, CB_SETITEMHEIGHT, 0, kItemHeight);
    SendMessageW(m_effect, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), kItemHeight);
    for (const char* entry : FontSettings::kEffectEntries)
        SendMessageW(m_effect, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(toWide(entry).c_str()));
    page.onDrawListItem(m_effect, [this](const DRAWITEMSTRUCT& item) { drawEffectItem(item); });
    page.onCommand(ids::font_effect, [this](int code) {
        if (code == CBN_SELCHANGE)
            m_model.selectEffect(selectionOf(m_effect));
    });

    page.add(L"STATIC", L"Depth", SS_LEFTNOWORDWRAP, rectAt(right, 59, 70, 16), 0, nullptr);
    m_depth = std::make_unique<SpinEdit>(page, model.depth(), true, rectAt(right + 72, 56, 52, 22),
                                         ids::font_depth, L"font_depth");

    m_example = std::make_unique<EffectLabel>(
        page.hwnd(), L"example", rectAt(right - 6, 84, width - right - 4, 40), m_exampleFont);
    m_example->setText("EXAMPLE");
    m_example->setDarkColor(clBlack);
    FontSettings::showExampleDesignLook(*m_example);
    lookChanged(page.look());

    page.add(L"BUTTON", L"Load default settings", WS_TABSTOP | BS_PUSHBUTTON,
             rectAt(6, 138, 140, 24), ids::load_def_fonts, L"load_def_fonts");
    page.add(L"BUTTON", L"Save font settings", WS_TABSTOP | BS_PUSHBUTTON,
             rectAt(width - 136, 138, 130, 24), ids::save_font, L"save_font");
    page.onCommand(ids::load_def_fonts, [&settings](int code) {
        if (code == BN_CLICKED)
            settings.loadDefaultFonts();
    });
    page.onCommand(ids::save_font, [this, &settings](int code) {
        if (code == BN_CLICKED)
            settings.saveFontSettings(m_model.choice());
    });

    m_model.setPreview(m_example.get());
}

FontsSettingsPage::~FontsSettingsPage() {
    m_model.setPreview(nullptr);
    m_example.reset();
    DeleteObject(m_exampleFont);
}

void FontsSettingsPage::lookChanged(const Look& look) {
    m_example->setBackground(look.page());
}

void FontsSettingsPage::drawColourItem(const DRAWITEMSTRUCT& item) {
    const auto index = static_cast<int>(item.itemID);
    HDC dc = item.hDC;
    itemColours(dc, item, m_page.look());
    if (index < 0 || index >= static_cast<int>(offeredColors().size()))
        return;
    const ColorName& colour = offeredColors()[static_cast<std::size_t>(index)];
    RECT swatch = item.rcItem;
    InflateRect(&swatch, -2, -2);
    swatch.right = swatch.left + kSwatchWidth;
    HBRUSH fill = CreateSolidBrush(EffectLabel::resolve(colour.value));
    FillRect(dc, &swatch, fill);
    DeleteObject(fill);
    FrameRect(dc, &swatch, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    RECT text = item.rcItem;
    text.left = swatch.right + 4;
    HGDIOBJ old = SelectObject(dc, m_page.look().font());
    drawText(dc, toWide(colour.identifier), text);
    SelectObject(dc, old);
}

void FontsSettingsPage::drawEffectItem(const DRAWITEMSTRUCT& item) {
    HDC dc = item.hDC;
    itemColours(dc, item, m_page.look());
    // With no entry selected the box shows the list's text all the same.
    const auto index = static_cast<int>(item.itemID);
    const std::string text =
        index >= 0 && index < static_cast<int>(FontSettings::kEffectEntries.size())
            ? FontSettings::kEffectEntries[static_cast<std::size_t>(index)]
            : m_model.effectText();
    RECT place = item.rcItem;
    place.left += 3;
    HGDIOBJ old = SelectObject(dc, m_page.look().font());
    drawText(dc, toWide(text), place);
    SelectObject(dc, old);
}

} // namespace kelvane::win32
