#pragma once

#include "SkinStyle.h"

#include <QObject>
#include <QSize>

class QAction;
class QMenu;
class QWidget;

namespace kelvane {

class CaptionBar;

// The skinned frame of a top-level window (`bsBusinessSkinForm1`). It turns the window
// frameless and draws its own frame around the window's client area: the border and a
// caption bar with the caption text (no caption icon), a system-menu button whose menu offers
// "Minimize", "RollUp" and "Close", a roll-up and a minimise button (no maximise).
//
// The client area keeps the size the window had when the frame took it (the window grows by
// the frame); rolling up folds the window to its caption bar, rolling down unfolds it again.
// Dragging the caption moves the window and snaps it to the screen edges. All drawing goes
// through the SkinStyle, so a skin engine restyles the frame with setSkinStyle().
class SkinnedFrame final : public QObject {
    Q_OBJECT

public:
    explicit SkinnedFrame(QWidget* window, const SkinStyle& style = SkinStyle::builtIn());
    ~SkinnedFrame() override;

    QWidget* window() const { return m_window; }
    CaptionBar* captionBar() const { return m_caption; }
    QMenu* systemMenu() const { return m_systemMenu; }
    QAction* minimizeAction() const { return m_minimizeAction; }
    QAction* rollUpAction() const { return m_rollUpAction; }
    QAction* closeAction() const { return m_closeAction; }

    const SkinStyle& skinStyle() const { return m_style; }
    // Restyles the frame; its metrics may change the window's size (a resize notification).
    void setSkinStyle(const SkinStyle& style);
    // The caption: the window's title, and the text of the caption bar.
    void setCaption(const QString& caption);

    QSize clientSize() const { return m_clientSize; }
    void setClientSize(QSize size);

    bool isRolledUp() const { return m_rolledUp; }
    void setRolledUp(bool rolledUp);

signals:
    // The minimise button or "Minimize" of the system menu. With nothing connected, the frame
    // minimises the window itself.
    void minimizeRequested();
    void rolledUpChanged(bool rolledUp);
    // The window's resize notification: its first sizing, every change of its size (rolling
    // up or down, a restyle that changes the frame). A repeated report of the same size is
    // not passed on.
    void resized();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyGeometry();
    void paintBorder(const QRect& dirty);
    void requestMinimize();
    void popUpSystemMenu();

    QWidget* m_window;
    SkinStyle m_style;
    QSize m_clientSize;
    QSize m_reportedSize;
    bool m_rolledUp = false;
    CaptionBar* m_caption;
    QMenu* m_systemMenu;
    QAction* m_minimizeAction;
    QAction* m_rollUpAction;
    QAction* m_closeAction;
};

} // namespace kelvane
