#pragma once

#include "EffectLabel.h"
#include "SpinEdit.h"

#include <memory>
#include <windows.h>

namespace kelvane {
class FontSettings;
class SettingsFile;
} // namespace kelvane

namespace kelvane::win32 {

class Look;
class Panel;

// The page "Fonts Settings" of "Settings" (`fonts`): the group "Select font Colours" with the
// colour lists `colorcombo` "Font colour", `font_near_col` "Near Colour" and `font_far_col`
// "Far Colour" (each entry a swatch and its identifier), the effect list `font_effect`
// "Effect type", the depth `font_depth` "Depth" and the label `example` "EXAMPLE"; then
// "Load default settings" and "Save font settings". The controls start at the model's initial
// choices, never at the saved look, and pass every change to the model, which previews it on
// `example`; the buttons run SettingsFile::loadDefaultFonts and saveFontSettings. The effect
// list shows the model's text, "Shadow" at first, with no entry selected.
class FontsSettingsPage final {
public:
    FontsSettingsPage(Panel& page, FontSettings& model, SettingsFile& settings);
    ~FontsSettingsPage();
    FontsSettingsPage(const FontsSettingsPage&) = delete;
    FontsSettingsPage& operator=(const FontsSettingsPage&) = delete;

    EffectLabel& exampleLabel() { return *m_example; }
    SpinEdit& depthEdit() { return *m_depth; }

    // The look changed: the example stands on the page's new colour.
    void lookChanged(const Look& look);

private:
    void drawColourItem(const DRAWITEMSTRUCT& item);
    void drawEffectItem(const DRAWITEMSTRUCT& item);

    Panel& m_page;
    FontSettings& m_model;
    HFONT m_exampleFont;
    HWND m_effect;
    std::unique_ptr<SpinEdit> m_depth;
    std::unique_ptr<EffectLabel> m_example;
};

} // namespace kelvane::win32
