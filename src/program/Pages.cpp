#include "Pages.h"

namespace kelvane {

const std::array<PageRow, kPageCount>& pageRows() {
    static const std::array<PageRow, kPageCount> rows{{
        {Page::Main, "Main", "Main Timer", PageControlId::Window},
        {Page::ShutDownSettings, "settingspanel", "ShutDown Settings", PageControlId::Window},
        {Page::Alerts, "alerts", "Alerts", PageControlId::Window},
        {Page::Settings, "bsSkinTabSheet4", "Settings", PageControlId::Window},
        {Page::About, "about", "About", PageControlId::Window},
        {Page::ShutSettings, "ShutSettings", "General Settings", PageControlId::ShutDown},
        {Page::SkinChanger, "sknchanger", "K.L.V Skin Changer", PageControlId::ShutDown},
        {Page::When, "when", "When", PageControlId::ShutDown},
        {Page::General, "general", "General Settings", PageControlId::Settings},
        {Page::Fonts, "fonts", "Fonts Settings", PageControlId::Settings},
        {Page::SystemTime, "systime", "System time syncronizer", PageControlId::Settings},
    }};
    return rows;
}

const PageRow& pageRow(Page page) {
    for (const PageRow& row : pageRows())
        if (row.page == page)
            return row;
    return pageRows().front();
}

const std::array<PageControlRow, 3>& pageControlRows() {
    static const std::array<PageControlRow, 3> rows{{
        {PageControlId::Window, "bsSkinPageControl1", std::nullopt},
        {PageControlId::ShutDown, "pressets", Page::ShutDownSettings},
        {PageControlId::Settings, "settingsTAB", Page::Settings},
    }};
    return rows;
}

const PageControlRow& pageControlRow(PageControlId control) {
    return pageControlRows()[static_cast<std::size_t>(control)];
}

std::vector<Page> pagesOf(PageControlId control) {
    std::vector<Page> pages;
    for (const PageRow& row : pageRows())
        if (row.control == control)
            pages.push_back(row.page);
    return pages;
}

PageFronts::PageFronts() {
    for (const PageControlRow& control : pageControlRows())
        m_front[static_cast<std::size_t>(control.id)] = pagesOf(control.id).front();
}

Page PageFronts::inFront(PageControlId control) const {
    return m_front[static_cast<std::size_t>(control)];
}

bool PageFronts::isInFront(Page page) const {
    for (std::optional<Page> current = page; current;) {
        const PageControlId control = pageRow(*current).control;
        if (inFront(control) != *current)
            return false;
        current = pageControlRow(control).holder;
    }
    return true;
}

std::vector<Page> PageFronts::pageShown(Page page) {
    m_front[static_cast<std::size_t>(pageRow(page).control)] = page;
    std::vector<Page> entered;
    for (std::optional<Page> current = page; current && isInFront(*current);) {
        entered.push_back(*current);
        std::optional<Page> inner;
        for (const PageControlRow& control : pageControlRows())
            if (control.holder == current)
                inner = inFront(control.id);
        current = inner;
    }
    return entered;
}

std::vector<Page> PageFronts::wayOut(Page page) {
    std::vector<Page> pages;
    for (std::optional<Page> current = page; current;
         current = pageControlRow(pageRow(*current).control).holder)
        pages.push_back(*current);
    return pages;
}

} // namespace kelvane
