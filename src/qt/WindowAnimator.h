#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

class QWidget;

namespace kelvane {

// The window animations of the main window, drawn with Qt on the running event loop, so the
// countdown and every other timer go on while they play (the animated hide or close completes
// when the animation ends):
//   fade-out on hide (like AnimateWindow with AW_BLEND | AW_HIDE): the window's opacity goes
//     from 1 to 0, then the window is hidden and its opacity is set back to 1;
//   grow from the centre (like AW_ACTIVATE | AW_CENTER): a hidden window is shown revealed
//     from its centre outwards until it is whole; a visible window is left as it is.
// Without a compositor the opacity steps have no visible effect; the hide still follows. Where
// the platform cannot set a window's opacity at all (Wayland: a client has no say in it, and
// Qt warns at each try) the fade hides the window at once, and opacity is never touched.
class WindowAnimator final : public QObject {
    Q_OBJECT

public:
    enum class Kind { None, FadeOut, GrowFromCentre };

    static constexpr int kFadeOutMs = 600;
    static constexpr int kGrowMs = 350;

    explicit WindowAnimator(QWidget* window, QObject* parent = nullptr);

    // Both return at once; finished() follows when the animation is over (at once when there
    // is nothing to animate: a hidden window to fade, a visible one to grow).
    void fadeOutAndHide(int durationMs = kFadeOutMs);
    void growFromCentre(int durationMs = kGrowMs);
    // Stops a running animation, leaving the window visible, opaque and whole.
    void cancel();

    Kind running() const { return m_kind; }
    // Elapsed fraction of the running animation, 0..1.
    double progress() const { return m_progress; }

    // Whether the fade steps the window's opacity: the platform's answer by default.
    bool fades() const { return m_fades; }
    void setFades(bool fades) { m_fades = fades; }
    static bool platformSetsOpacity();

    // The millisecond clock the animation runs on (monotonic by default); tests step it.
    void setClock(std::function<qint64()> nowMs);
    // Draws the frame for the clock's present time; the frame timer calls it.
    void step();

signals:
    void finished(kelvane::WindowAnimator::Kind kind);

private:
    void begin(Kind kind, int durationMs);
    void finish();

    QWidget* m_window;
    QTimer m_frames;
    std::function<qint64()> m_now;
    Kind m_kind = Kind::None;
    qint64 m_start = 0;
    int m_duration = 0;
    double m_progress = 0;
    bool m_fades = platformSetsOpacity();
};

} // namespace kelvane
