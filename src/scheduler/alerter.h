#pragma once

#include "AlertWindow.h"

#include <QMargins>
#include <QPointer>
#include <QWidget>
#include <cstdint>

class QFrame;
class QLabel;
class QPushButton;

namespace kelvane {

class Warnings;

// The alert window `TForm3`: caption "Alert !", client area 399 x 160, a tool-window frame
// with no close box, always on top, centred on the main window when shown. A panel at the
// top holds the picture, the live line `sec` and the fixed line `bsSkinLabel2`; below it
// "CANCEL TIMER" (`ElPopupButton1`) and "IGNORE WARNING" (`ElPopupButton2`).
//
// Created hidden, after the main window. `mainWindow` is only the window it centres on,
// not its parent: the alert must show while the main window is hidden in the tray. The
// creator owns it. Hiding it never ends the program.
//
// Its colours and fonts are set in one place (applyDefaultLook); a skin restyles the
// window by replacing its style sheet.
class TForm3 final : public QWidget, public AlertWindow {
    Q_OBJECT

public:
    TForm3(Warnings& warnings, QWidget* mainWindow);

    std::uint8_t shown_by_countdown() const override { return m_shown_by_countdown; }
    void set_shown_by_countdown(std::uint8_t value) override { m_shown_by_countdown = value; }
    void showOrBringToFront() override;
    bool isShowing() const override { return isVisible(); }
    void setSecLine(const std::string& line) override;
    void closeWindow() override { hide(); }

    QLabel* sec() const { return m_sec; }
    QLabel* bsSkinLabel2() const { return m_bsSkinLabel2; }
    QPushButton* ElPopupButton1() const { return m_ElPopupButton1; }
    QPushButton* ElPopupButton2() const { return m_ElPopupButton2; }
    QFrame* panel() const { return m_panel; }

protected:
    void showEvent(QShowEvent* event) override;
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
    std::uint8_t m_shown_by_countdown = 0;

    QFrame* m_panel;
    QLabel* m_picture;
    QLabel* m_sec;
    QLabel* m_bsSkinLabel2;
    QPushButton* m_ElPopupButton1;
    QPushButton* m_ElPopupButton2;
};

} // namespace kelvane
