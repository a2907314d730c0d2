#include "WindowAnimator.h"

#include "WindowSystem.h"

#include <QElapsedTimer>
#include <QRegion>
#include <QWidget>
#include <memory>
#include <utility>

namespace kelvane {

WindowAnimator::WindowAnimator(QWidget* window, QObject* parent)
    : QObject(parent)
    , m_window(window) {
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    m_now = [clock] { return clock->elapsed(); };
    m_frames.setInterval(15);
    m_frames.setTimerType(Qt::PreciseTimer);
    connect(&m_frames, &QTimer::timeout, this, &WindowAnimator::step);
}

void WindowAnimator::setClock(std::function<qint64()> nowMs) {
    m_now = std::move(nowMs);
}

bool WindowAnimator::platformSetsOpacity() {
    return !WindowSystem::isWayland();
}

void WindowAnimator::fadeOutAndHide(int durationMs) {
    cancel();
    if (!m_window->isVisible()) {
        emit finished(Kind::FadeOut);
        return;
    }
    if (!m_fades) {
        m_window->hide();
        emit finished(Kind::FadeOut);
        return;
    }
    begin(Kind::FadeOut, durationMs);
}

void WindowAnimator::growFromCentre(int durationMs) {
    cancel();
    if (m_window->isVisible()) {
        emit finished(Kind::GrowFromCentre);
        return;
    }
    begin(Kind::GrowFromCentre, durationMs);
    m_window->show();
}

void WindowAnimator::begin(Kind kind, int durationMs) {
    m_kind = kind;
    m_duration = qMax(1, durationMs);
    m_start = m_now();
    m_progress = 0;
    step();
    m_frames.start();
}

void WindowAnimator::cancel() {
    if (m_kind == Kind::None)
        return;
    m_frames.stop();
    m_kind = Kind::None;
    m_progress = 0;
    if (m_fades)
        m_window->setWindowOpacity(1.0);
    m_window->clearMask();
}

void WindowAnimator::step() {
    if (m_kind == Kind::None)
        return;
    m_progress = qBound(0.0, double(m_now() - m_start) / m_duration, 1.0);
    if (m_kind == Kind::FadeOut) {
        m_window->setWindowOpacity(1.0 - m_progress);
    } else {
        const QSize full = m_window->size();
        const QSize part(qMax(1, qRound(full.width() * m_progress)),
                         qMax(1, qRound(full.height() * m_progress)));
        const QPoint corner((full.width() - part.width()) / 2, (full.height() - part.height()) / 2);
        m_window->setMask(QRegion(QRect(corner, part)));
    }
    // Qt 6.4 xcb sends a new opacity or shape only with the next X request that flushes its
    // connection; the repaint of an update provides one.
    m_window->update();
    if (m_progress >= 1.0)
        finish();
}

void WindowAnimator::finish() {
    const Kind kind = m_kind;
    m_frames.stop();
    m_kind = Kind::None;
    if (kind == Kind::FadeOut) {
        m_window->hide();
        if (m_fades)
            m_window->setWindowOpacity(1.0);
    } else {
        m_window->clearMask();
    }
    emit finished(kind);
}

} // namespace kelvane
