#pragma once

#include <QWidget>

class QCheckBox;
class QPushButton;

namespace kelvane {

class GeneralSettings;
class SettingsFile;

// The "General Settings" page of "Settings" (`general`): the group "Settings" with the
// check boxes `autostart`, `savepos` and `traywhenminimized`, and "Save All Settings". The
// boxes show `model` and change it; the button runs SettingsFile::SaveButClick. The page
// takes the model's observer. Each control's accessible name is its visible text.
class GeneralSettingsPage final : public QWidget {
    Q_OBJECT

public:
    GeneralSettingsPage(GeneralSettings& model, SettingsFile& settings, QWidget* parent = nullptr);
    ~GeneralSettingsPage() override;

    QCheckBox* autostart() const { return m_autostart; }
    QCheckBox* savepos() const { return m_savepos; }
    QCheckBox* traywhenminimized() const { return m_traywhenminimized; }
    QPushButton* saveAll() const { return m_saveAll; }

private:
    void showModel();

    GeneralSettings& m_model;
    QCheckBox* m_autostart;
    QCheckBox* m_savepos;
    QCheckBox* m_traywhenminimized;
    QPushButton* m_saveAll;
};

} // namespace kelvane
