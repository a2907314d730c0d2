#pragma once

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kelvane {

class AlertSettings;
class SpinEdit;
class Warnings;

// The "Alerts" page of the main window: the group `warn` ("Warn me before ShutDown", its
// caption check box enables everything inside), the four kinds, the voice "Preview",
// `audiofile` with "...", the sound "Preview", `loop`, `sec_warn`, and the main window's
// "Save Settings" outside the group. Fits a page of the main window (470 x 200).
//
// The controls show AlertSettings and write it back, both ways: a change of the settings
// from code checks the radios and boxes, and checking one from code runs its handler as a
// click does. The page takes the settings' observer.
class AlertsPage final : public QWidget {
    Q_OBJECT

public:
    AlertsPage(AlertSettings& alerts, Warnings& warnings, QWidget* parent = nullptr);

    QGroupBox* warn() const { return m_warn; }
    QRadioButton* visual() const { return m_visual; }
    QRadioButton* audio() const { return m_audio; }
    QRadioButton* visualandaudio() const { return m_visualandaudio; }
    QRadioButton* voice() const { return m_voice; }
    QPushButton* ElPopupButton5() const { return m_ElPopupButton5; }
    QLineEdit* audiofile() const { return m_audiofile; }
    QPushButton* openfile() const { return m_openfile; }
    QPushButton* prev() const { return m_prev; }
    QCheckBox* loop() const { return m_loop; }
    SpinEdit* sec_warn() const { return m_sec_warn; }
    QPushButton* ElPopupButton2() const { return m_ElPopupButton2; }

signals:
    // "Save Settings" was pressed.
    void saveSettingsClicked();

private:
    void showSettings();

    AlertSettings& m_alerts;
    Warnings& m_warnings;

    QGroupBox* m_warn;
    QButtonGroup* m_kinds;
    QRadioButton* m_visual;
    QRadioButton* m_audio;
    QRadioButton* m_visualandaudio;
    QRadioButton* m_voice;
    QPushButton* m_ElPopupButton5;
    QLineEdit* m_audiofile;
    QPushButton* m_openfile;
    QPushButton* m_prev;
    QCheckBox* m_loop;
    SpinEdit* m_sec_warn;
    QPushButton* m_ElPopupButton2;
};

} // namespace kelvane
