#pragma once

#include "LabelEffect.h"
#include "SpinEditModel.h"

#include <array>
#include <string>

namespace kelvane {

class LabelEffectSink;

// The five values "Save font settings" writes to section Font, as the page shows them.
struct FontChoice {
    std::string effectType; // the text of the effect list
    std::string color;      // the identifiers of the three lists' selected entries
    std::string nearColor;
    std::string farColor;
    std::string depth; // the text of the depth edit, as it stands
};

// The "Fonts Settings" page's choices and their preview on its `example` label. The choices
// never come from the settings file: every start shows the initial values below, whatever
// look is saved, and a save stores what the page shows.
class FontSettings final {
public:
    // Indexes into offeredColors().
    static constexpr int kInitialFontColor = 0; // clBlack
    static constexpr int kInitialNearColor = 0; // clBlack
    static constexpr int kInitialFarColor = 15; // clWhite
    static constexpr int kMaximumDepth = 7;
    // The effect list's entries in their order. The list starts showing "Shadow" with no
    // entry selected.
    static constexpr std::array<const char*, 3> kEffectEntries{"None", "Extrude", "Shadow"};

    // The example label's own look until the settings load: black text, a shadow of depth 2,
    // near black, far the far list's first choice (white). Its recess is black too, which the
    // front end sets, as the sink has no recess.
    static void showExampleDesignLook(LabelEffectSink& example);

    FontSettings();
    FontSettings(const FontSettings&) = delete;
    FontSettings& operator=(const FontSettings&) = delete;

    // The label the choices are previewed on; null for none. It must outlive its use here.
    void setPreview(LabelEffectSink* example) { m_example = example; }

    int fontColorIndex() const { return m_fontColor; }
    int nearColorIndex() const { return m_nearColor; }
    int farColorIndex() const { return m_farColor; }
    const std::string& effectText() const { return m_effect; }
    // 0 to 7, initially 2; every change of its text previews the depth when it is a number.
    SpinEditModel& depth() { return m_depth; }
    const SpinEditModel& depth() const { return m_depth; }

    // A colour list's selection changed to `index` (into offeredColors()): the example takes
    // that colour as its font, near or far colour. An index outside the list is ignored.
    void selectFontColor(int index);
    void selectNearColor(int index);
    void selectFarColor(int index);
    // The effect list's selection changed to `index` (into kEffectEntries): its text becomes
    // the list's text and the example's effect.
    void selectEffect(int index);

    // The colour lists are filled and take their initial selections, which count as changes:
    // the example takes the page's three colours in place of the loaded ones; its effect and
    // depth stay. Only the first call does anything.
    void fillColorLists();

    FontChoice choice() const;

private:
    void selectColor(int& field, int index, void (LabelEffectSink::*apply)(ColorValue));
    void previewDepth();

    LabelEffectSink* m_example = nullptr;
    int m_fontColor = kInitialFontColor;
    int m_nearColor = kInitialNearColor;
    int m_farColor = kInitialFarColor;
    std::string m_effect = "Shadow";
    SpinEditModel m_depth{0, kMaximumDepth, 2};
    bool m_listsFilled = false;
};

} // namespace kelvane
