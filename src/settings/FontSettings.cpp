#include "FontSettings.h"

#include "ColorNames.h"
#include "LabelEffectSink.h"

namespace kelvane {

namespace {

bool inList(int index) {
    return index >= 0 && static_cast<std::size_t>(index) < offeredColors().size();
}

ColorValue offered(int index) {
    return offeredColors()[static_cast<std::size_t>(index)].value;
}

} // namespace

void FontSettings::showExampleDesignLook(LabelEffectSink& example) {
    example.setFontColor(rgbColor(0, 0, 0));
    example.setEffect(EffectType::Shadow);
    example.setDepth(2);
    example.setNearColor(rgbColor(0, 0, 0));
    example.setFarColor(offered(kInitialFarColor));
}

FontSettings::FontSettings() {
    m_depth.setChangeHandler([this] { previewDepth(); });
}

void FontSettings::selectColor(int& field, int index, void (LabelEffectSink::*apply)(ColorValue)) {
    if (!inList(index))
        return;
    field = index;
    if (m_example)
        (m_example->*apply)(offered(index));
}

void FontSettings::selectFontColor(int index) {
    selectColor(m_fontColor, index, &LabelEffectSink::setFontColor);
}

void FontSettings::selectNearColor(int index) {
    selectColor(m_nearColor, index, &LabelEffectSink::setNearColor);
}

void FontSettings::selectFarColor(int index) {
    selectColor(m_farColor, index, &LabelEffectSink::setFarColor);
}

void FontSettings::selectEffect(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= kEffectEntries.size())
        return;
    m_effect = kEffectEntries[static_cast<std::size_t>(index)];
    if (!m_example)
        return;
    if (m_effect == "None")
        m_example->setEffect(EffectType::None);
    else if (m_effect == "Extrude")
        m_example->setEffect(EffectType::Extrude);
    else
        m_example->setEffect(EffectType::Shadow);
}

void FontSettings::previewDepth() {
    // A text that is no number yet ("" or "-" while typing) leaves the example as it is.
    if (m_example && m_depth.textAsInt())
        m_example->setDepth(m_depth.value());
}

void FontSettings::fillColorLists() {
    if (m_listsFilled)
        return;
    m_listsFilled = true;
    if (!m_example)
        return;
    m_example->setFontColor(offered(m_fontColor));
    m_example->setNearColor(offered(m_nearColor));
    m_example->setFarColor(offered(m_farColor));
}

FontChoice FontSettings::choice() const {
    const auto identifier = [](int index) {
        return std::string(offeredColors()[static_cast<std::size_t>(index)].identifier);
    };
    return {m_effect, identifier(m_fontColor), identifier(m_nearColor), identifier(m_farColor),
            m_depth.text()};
}

} // namespace kelvane
