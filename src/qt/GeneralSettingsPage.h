#pragma once

#include <QWidget>

class QCheckBox;
class QPushButton;

namespace kelvane {

class GeneralSettings;
class SettingsFile;

// The "General Settings" page of "Settings": the group "Settings" with the three check boxes
// of GeneralSettings and "Save All Settings". The boxes show `model` and change it; the button
// runs SettingsFile::saveAllSettings. The page takes the model's observer. Each control's
// accessible name is its visible text.
class GeneralSettingsPage final : public QWidget {
    Q_OBJECT

public:
    GeneralSettingsPage(GeneralSettings& model, SettingsFile& settings, QWidget* parent = nullptr);
    ~GeneralSettingsPage() override;

    QCheckBox* autoStartBox() const { return m_autoStart; }
    QCheckBox* savePositionBox() const { return m_savePosition; }
    QCheckBox* trayWhenMinimizedBox() const { return m_trayWhenMinimized; }
    QPushButton* saveAllButton() const { return m_saveAll; }

private:
    void showModel();

    GeneralSettings& m_model;
    QCheckBox* m_autoStart;
    QCheckBox* m_savePosition;
    QCheckBox* m_trayWhenMinimized;
    QPushButton* m_saveAll;
};

} // namespace kelvane
