#pragma once

#include "SettingsLocation.h"

#include <string>

namespace kelvane {

class AlertView;
class FileDialogPort;
class MainWindowView;
class MessageBoxPort;
class Program;
class SkinLoader;

// What a toolkit gives the program: its message boxes and file dialog, its skin engine, and its
// windows built over the program's cores. The Qt front end (QtFrontEnd) and the Win32 one
// (Win32FrontEnd) implement it; everything else is the program core's.
class FrontEnd {
public:
    virtual ~FrontEnd() = default;

    // The boxes and the file dialog, owned by the main window once it exists.
    virtual MessageBoxPort& messages() = 0;
    virtual FileDialogPort& fileDialog() = 0;
    // The skin engine, through which the settings load applies the saved skin.
    virtual SkinLoader& skins() = 0;
    // Where settings.ini may live for the program at `executablePath` on this front end's
    // system: beside it, in the user's configuration folder, never in the system's own folders.
    virtual SettingsPlaces settingsPlaces(const std::string& executablePath) = 0;

    // Builds the main window with the pages that work on the cores alone ("Main Timer",
    // "ShutDown Settings", "Alerts", "System time syncronizer", "About"); nothing is shown yet.
    // The window reports its pages entered to Program::pageEntered, runs Program::closeSteps
    // before it closes and Program::windowClosed once it has.
    virtual MainWindowView& buildMainWindow(Program& program) = 0;
    // Adds the pages that work on the settings file: General Settings, Fonts Settings, the
    // Skin Changer; and the save buttons of the others.
    virtual void buildSettingsPages(Program& program) = 0;
    // Builds the alert window, hidden.
    virtual AlertView& buildAlertWindow(Program& program) = 0;
    // Destroys the windows; the program's cores they show go next.
    virtual void releaseWindows() = 0;

    // The program's display of a failure nobody caught: a box with its text; returns when
    // the box has closed.
    virtual void showError(const std::string& message) = 0;
    // Ends the event loop: the program is over.
    virtual void quit() = 0;
};

} // namespace kelvane
