#pragma once

#include "AlertSettings.h"
#include "GeneralSettings.h"
#include "PowerActions.h"
#include "QtFileDialog.h"
#include "QtMessageBoxes.h"
#include "Scheduler.h"
#include "SkinLoader.h"
#include "Warnings.h"

#include <QString>
#include <memory>

namespace kelvane {

class Backend;
class OnlineDetector;
class SettingsFile;
class TForm1;
class TForm3;

// Until a skin engine exists the built-in look is the only skin: a saved skin is never
// loaded and the settings keep it as stored.
class BuiltInSkinOnly final : public SkinLoader {
public:
    bool loadCompressedSkin(const std::string& /*path*/) override { return false; }
};

// The program's objects, wired once: the main window `TForm1` with everything it owns,
// and the alert window `TForm3`. The start-up sequence (main) creates them in its order.
class Kelvane final {
public:
    Kelvane(Backend& backend, QString executablePath);
    ~Kelvane();
    Kelvane(const Kelvane&) = delete;
    Kelvane& operator=(const Kelvane&) = delete;

    // The text of the program's taskbar entry.
    void setApplicationTitle(const QString& title);

    // Creates the main window and runs its creation steps (`FormCreate`).
    void createMainWindow();
    // Creates the alert window, hidden; it centres on the main window.
    void createAlertWindow();

    TForm1& mainWindow() { return *m_form; }
    Scheduler& scheduler() { return m_scheduler; }

private:
    void FormCreate();
    void FormClose();

    Backend& m_backend;
    QString m_executablePath;
    QtMessageBoxes m_messages;
    QtFileDialog m_fileDialog;
    PowerActions m_power;
    AlertSettings m_alerts;
    GeneralSettings m_general;
    Scheduler m_scheduler;
    Warnings m_warnings;
    BuiltInSkinOnly m_skins;
    std::unique_ptr<OnlineDetector> m_detector;
    std::unique_ptr<TForm1> m_form;
    std::unique_ptr<SettingsFile> m_settings;
    std::unique_ptr<TForm3> m_alert;
};

} // namespace kelvane
