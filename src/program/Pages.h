#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace kelvane {

// The main window's pages.
enum class Page {
    Main,             // "Main Timer"
    ShutDownSettings, // "ShutDown Settings", holding its own page control
    Alerts,
    Settings, // "Settings", holding its own page control
    About,
    ShutSettings, // "ShutDown Settings" > "General Settings"
    SkinChanger,  // "ShutDown Settings" > "K.L.V Skin Changer"
    When,         // "ShutDown Settings" > "When"
    General,      // "Settings" > "General Settings"
    Fonts,
    SystemTime,
};

// The main window's page controls: the window's own, and the two inside pages.
enum class PageControlId { Window, ShutDown, Settings };

struct PageRow {
    Page page;
    const char* name;    // the page's object name
    const char* caption; // its tab's caption
    PageControlId control;
};

struct PageControlRow {
    PageControlId id;
    const char* name;           // the page control's object name
    std::optional<Page> holder; // the page it lies on; none: the window
};

inline constexpr std::size_t kPageCount = 11;

// Every page, each page control's in its tab order, the window's first.
const std::array<PageRow, kPageCount>& pageRows();
const PageRow& pageRow(Page page);
// The page controls, the window's first.
const std::array<PageControlRow, 3>& pageControlRows();
const PageControlRow& pageControlRow(PageControlId control);
// The pages of `control`, in its tab order.
std::vector<Page> pagesOf(PageControlId control);

// Which page is in front in each page control, as the front end's controls show it, and what
// follows from that: the pages the user sees come to the front. At the start each control
// shows its first page.
class PageFronts final {
public:
    PageFronts();

    // The control of `page` now shows it (the user chose its tab, or showPage). Returns the
    // pages entered: none unless `page` is now in front all the way out to the window; else
    // `page`, then inward the page in front of each control it holds.
    std::vector<Page> pageShown(Page page);

    Page inFront(PageControlId control) const;
    // Whether `page` is in front all the way out to the window.
    bool isInFront(Page page) const;

    // What bringing `page` to the front takes: `page`, then going outwards the page that holds
    // its control, up to a page of the window's own control.
    static std::vector<Page> wayOut(Page page);

private:
    std::array<Page, 3> m_front;
};

} // namespace kelvane
