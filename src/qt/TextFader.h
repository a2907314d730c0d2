#pragma once

#include "FadeSchedule.h"

#include <QColor>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace kelvane {

// A text-fader label: shows its lines one after another, each fading in, staying a while and
// fading out again; an empty line is a pause of the same length. Transparent (the parent's
// background shows through) and centred; a line wider than the fader is drawn smaller to
// fit. It animates only while active and visible.
class TextFader final : public QWidget {
    Q_OBJECT

public:
    using Timing = FadeTiming;
    using Frame = FadeFrame;

    explicit TextFader(QWidget* parent = nullptr);

    QStringList lines() const { return m_lines; }
    void setLines(const QStringList& lines);
    bool isActive() const { return m_active; }
    void setActive(bool active);
    QColor textColor() const { return m_colour; }
    void setTextColor(const QColor& colour);
    void setTiming(const Timing& timing);

    // Which line shows how strongly `elapsedMs` after the start, for `lineCount` lines.
    static Frame frameAt(qint64 elapsedMs, int lineCount, const Timing& timing);
    Frame currentFrame() const { return m_frame; }
    // The line in front now (empty in a pause or on an empty line).
    QString currentText() const;

    // The millisecond clock the fader runs on (monotonic by default); tests step it.
    void setClock(std::function<qint64()> nowMs);
    // Takes the frame for the clock's present time and repaints if it changed.
    void step();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateTimer();

    QStringList m_lines;
    bool m_active = true;
    QColor m_colour{0, 0, 128};
    Timing m_timing;
    Frame m_frame;
    QTimer m_frames;
    std::function<qint64()> m_now;
    qint64 m_start = 0;
};

} // namespace kelvane
