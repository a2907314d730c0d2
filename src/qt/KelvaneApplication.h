#pragma once

#include "ApplicationId.h"

#include <QApplication>

namespace kelvane {

// The application object. A failure that no handler catches ends up here: its text is
// shown in a message box and the program goes on.
class KelvaneApplication final : public QApplication {
    Q_OBJECT

public:
    KelvaneApplication(int& argc, char** argv);

    // Before the application object: the program draws its windows in software, so on Wayland
    // Qt's OpenGL client buffers (Mesa's EGL and its software rasteriser, some 50 MB) are not
    // loaded, unless QT_WAYLAND_CLIENT_BUFFER_INTEGRATION names one; Qt's report of the
    // integration it then does not load is kept off stderr.
    static void drawInSoftwareOnly();

    // The installed icon for the windows made from now on. Looking it up in the icon theme
    // takes a while, so the start-up asks once the splash (which shows no icon) is up.
    void takeInstalledIcon();
    bool notify(QObject* receiver, QEvent* event) override;

    // The application's display of a failure: a modal box "ExceptionMessage" with the text as
    // it stands, the error icon and one OK button, captioned with the application's name.
    // Returns when the user has closed it.
    static void showException(const QString& text);
};

} // namespace kelvane
