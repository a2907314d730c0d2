#pragma once

#include <QWidget>
#include <array>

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

// The "Alerts" page of the main window: the group "Warn me before ShutDown" (its caption check
// box enables everything inside), the four kinds, the voice "Preview", the WAV file's name
// with "...", the sound "Preview", "Loop sound", the lead time, and "Save Settings" outside the
// group. Fits a page of the main window (470 x 200).
//
// The controls show AlertSettings and write it back, both ways: a change of the settings
// from code checks the radios and boxes, and checking one from code runs its handler as a
// click does. The page takes the settings' observer.
class AlertsPage final : public QWidget {
    Q_OBJECT

public:
    AlertsPage(AlertSettings& alerts, Warnings& warnings, QWidget* parent = nullptr);

    QGroupBox* warningGroup() const { return m_warningGroup; }
    QRadioButton* visualRadio() const { return m_visual; }
    QRadioButton* audioRadio() const { return m_audio; }
    QRadioButton* visualAndAudioRadio() const { return m_visualAndAudio; }
    QRadioButton* voiceRadio() const { return m_voice; }
    QPushButton* voicePreviewButton() const { return m_voicePreview; }
    QLineEdit* audioFileEdit() const { return m_audioFile; }
    QPushButton* browseButton() const { return m_browse; }
    QPushButton* soundPreviewButton() const { return m_soundPreview; }
    QCheckBox* loopBox() const { return m_loop; }
    SpinEdit* leadTimeEdit() const { return m_leadTime; }
    QPushButton* saveButton() const { return m_save; }

signals:
    // "Save Settings" was pressed.
    void saveSettingsClicked();

private:
    void showSettings();

    AlertSettings& m_alerts;
    Warnings& m_warnings;

    QGroupBox* m_warningGroup;
    QButtonGroup* m_kinds;
    std::array<QRadioButton*, 4> m_radios{}; // in the kinds' order
    QRadioButton* m_visual;
    QRadioButton* m_audio;
    QRadioButton* m_visualAndAudio;
    QRadioButton* m_voice;
    QPushButton* m_voicePreview;
    QLineEdit* m_audioFile;
    QPushButton* m_browse;
    QPushButton* m_soundPreview;
    QCheckBox* m_loop;
    SpinEdit* m_leadTime;
    QPushButton* m_save;
};

} // namespace kelvane
