#include "TextFader.h"

#include <QElapsedTimer>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <memory>
#include <utility>

namespace kelvane {

TextFader::TextFader(QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    m_now = [clock] { return clock->elapsed(); };
    m_start = m_now();
    // About 25 frames a second is smooth for a fade and costs next to nothing.
    m_frames.setInterval(40);
    connect(&m_frames, &QTimer::timeout, this, &TextFader::step);
}

void TextFader::setLines(const QStringList& lines) {
    m_lines = lines;
    m_start = m_now();
    step();
    updateGeometry();
}

void TextFader::setActive(bool active) {
    m_active = active;
    updateTimer();
    update();
}

void TextFader::setTextColor(const QColor& colour) {
    m_colour = colour;
    update();
}

void TextFader::setTiming(const Timing& timing) {
    m_timing = timing;
    step();
}

void TextFader::setClock(std::function<qint64()> nowMs) {
    m_now = std::move(nowMs);
    m_start = m_now();
    step();
}

TextFader::Frame TextFader::frameAt(qint64 elapsedMs, int lineCount, const Timing& timing) {
    return fadeFrameAt(elapsedMs, lineCount, timing);
}

QString TextFader::currentText() const {
    if (m_frame.line < 0 || m_frame.line >= m_lines.size() || m_frame.opacity <= 0)
        return QString();
    return m_lines[m_frame.line];
}

void TextFader::step() {
    const Frame frame = frameAt(m_now() - m_start, int(m_lines.size()), m_timing);
    if (frame.line == m_frame.line && qFuzzyCompare(frame.opacity + 1, m_frame.opacity + 1))
        return;
    m_frame = frame;
    update();
}

QSize TextFader::sizeHint() const {
    return QSize(281, fontMetrics().height() + 4);
}

void TextFader::paintEvent(QPaintEvent*) {
    const QString text = currentText();
    if (!m_active || text.isEmpty())
        return;
    QPainter p(this);
    QColor colour = m_colour;
    colour.setAlphaF(float(m_frame.opacity * m_colour.alphaF()));
    p.setPen(colour);
    // A line wider than the fader is drawn smaller, so that none of it is cut off.
    const int room = width() - 2;
    if (fontMetrics().horizontalAdvance(text) > room && room > 0) {
        // Fonts come in whole pixels: step down until the line fits.
        QFont smaller = font();
        int pixels = QFontInfo(smaller).pixelSize();
        do {
            smaller.setPixelSize(--pixels);
        } while (pixels > 1 && QFontMetrics(smaller).horizontalAdvance(text) > room);
        p.setFont(smaller);
    }
    p.drawText(rect(), Qt::AlignCenter, text);
}

void TextFader::showEvent(QShowEvent* event) {
    updateTimer();
    QWidget::showEvent(event);
}

void TextFader::hideEvent(QHideEvent* event) {
    updateTimer();
    QWidget::hideEvent(event);
}

void TextFader::updateTimer() {
    // Nothing to draw while hidden: the phase runs on by the clock, the frames stop.
    if (m_active && isVisible())
        m_frames.start();
    else
        m_frames.stop();
}

} // namespace kelvane
