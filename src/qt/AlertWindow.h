#pragma once

#include "AlertView.h"

#include <QMargins>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;

namespace kelvane {

class Warnings;

// The alert window: caption "Alert !", client area 399 x 160, a dialog frame with no close
// box, always on top, centred on the main window when shown. A panel at the top holds
// the picture, the live warning line and the fixed hint line; below it "CANCEL TIMER" and
// "IGNORE WARNING".
//
// Created hidden, after the main window. `mainWindow` is the window it centres on and, while
// that shows, its transient parent (Wayland compositors keep such a dialog above its parent;
// "stays on top" means nothing there), not its parent widget: the alert must show while the
// main window is hidden in the tray. The creator owns it. Hiding it never ends the program.
//
// Its colours and fonts are set in one place (applyDefaultLook); a skin restyles the
// window by replacing its style sheet.
class AlertWindow final : public QWidget, public AlertView {
    Q_OBJECT

public:
    AlertWindow(Warnings& warnings, QWidget* mainWindow);

    // The alarm clock in the panel, 33 x 33 pixels.
    static QPixmap picture();

    void showOrBringToFront() override;
    void setWarningLine(const std::string& line) override;
    void closeWindow() override { hide(); }

    QLabel* warningLine() const { return m_warningLine; }
    QLabel* hintLine() const { return m_hintLine; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QPushButton* ignoreButton() const { return m_ignoreButton; }
    QFrame* panel() const { return m_panel; }

signals:
    // "CANCEL TIMER" was pressed.
    void cancelTimerClicked();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void centreOnMainWindow();
    void applyDefaultLook();

    Warnings& m_warnings;
    QPointer<QWidget> m_mainWindow;
    // The frame margins the last centring assumed; when the window manager's real frame
    // turns out different after the show, the window is centred once more.
    QMargins m_assumedMargins;
    bool m_checkFrame = false;

    QFrame* m_panel;
    QLabel* m_picture;
    QLabel* m_warningLine;
    QLabel* m_hintLine;
    QPushButton* m_cancelButton;
    QPushButton* m_ignoreButton;
};

} // namespace kelvane
