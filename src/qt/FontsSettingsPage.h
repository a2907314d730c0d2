#pragma once

#include <QWidget>

class QComboBox;
class QPushButton;

namespace kelvane {

class ColorListBox;
class EffectLabel;
class FontSettings;
class SettingsFile;
class SpinEdit;

// The "Fonts Settings" page of "Settings": the group "Select font Colours" with the three
// colour lists, the effect list, the depth and the `example` label, then "Load default
// settings" and "Save font settings". The controls start at the model's initial choices,
// never at the saved look, and pass every change to the model, which previews it on
// `example`; the buttons run SettingsFile::loadDefaultFonts and saveFontSettings. The page
// takes the model's preview. Each control's accessible name is its caption.
class FontsSettingsPage final : public QWidget {
    Q_OBJECT

public:
    FontsSettingsPage(FontSettings& model, SettingsFile& settings, QWidget* parent = nullptr);
    ~FontsSettingsPage() override;

    ColorListBox* fontColorList() const { return m_fontColor; }
    ColorListBox* nearColorList() const { return m_nearColor; }
    ColorListBox* farColorList() const { return m_farColor; }
    QComboBox* effectList() const { return m_effect; }
    SpinEdit* depthEdit() const { return m_depth; }
    EffectLabel* exampleLabel() const { return m_example; }
    QPushButton* loadDefaultsButton() const { return m_loadDefaults; }
    QPushButton* saveButton() const { return m_save; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void showEffectTextAsText();

    FontSettings& m_model;
    ColorListBox* m_fontColor;
    ColorListBox* m_nearColor;
    ColorListBox* m_farColor;
    QComboBox* m_effect;
    SpinEdit* m_depth;
    EffectLabel* m_example;
    QPushButton* m_loadDefaults;
    QPushButton* m_save;
};

} // namespace kelvane
