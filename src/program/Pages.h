#pragma once

#include "ProcessWatchPort.h"
#include "Trigger.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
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

// The page "When" of "ShutDown Settings": when the chosen action runs (TriggerWait::chosen()).
// Both front ends draw it from what follows; what the user sets goes into the trigger at once.

// Its choices, one radio each, in the page's order (the kinds' own).
struct WhenRow {
    TriggerKind kind;
    const char* radioName; // the radio's object name
    const char* caption;
};
const std::array<WhenRow, 5>& whenRows();

// One entry of the page's list of running programs.
struct ProgramEntry {
    std::string label; // "firefox - Mozilla Firefox"; the name alone for a program without a window
    std::string name;  // what choosing the entry waits for
};

// One entry per name, the programs with a window title first, each part in the order of their
// names: the programs a user is likely to wait for lead the list.
std::vector<ProgramEntry> programEntries(const std::vector<RunningProgram>& programs);

// What the page's fields hold.
struct WhenFields {
    TriggerKind kind = TriggerKind::AfterTime;
    int clockHour = 0;
    int clockMinute = 0;
    int awayMinutes = 30;
    std::string program; // an entry's label, a process name or a process id, as typed
    bool cpuLimited = false;
    std::string cpuLimit; // a percentage (readPercent)
    bool networkLimited = false;
    std::string networkLimit; // a rate (readRate)
    bool diskLimited = false;
    std::string diskLimit;
    int quietMinutes = 5;
};

// What the page shows for `trigger`. A limit it does not set shows unticked, with an example
// value to start from.
WhenFields whenFields(const Trigger& trigger);

// Takes the fields into `chosen`, which can run (canRun) before and after. The fields' kind
// becomes the chosen one when its fields read and it can run; else the chosen kind stays, with
// every other parameter that reads taken, and the one line returned says what is wrong. Empty
// when the fields' kind was taken. A field that does not read leaves its parameter as it was.
std::string takeWhenFields(const WhenFields& fields, const std::vector<ProgramEntry>& entries,
                           Trigger& chosen);

} // namespace kelvane
