#include "DesktopIdle.h"

#include "BusIdleSource.h"
#include "QtXcbConnection.h"
#include "WaylandIdleSource.h"
#include "XcbIdleSource.h"

#include <QTimer>
#include <algorithm>
#include <limits>
#include <utility>

namespace kelvane {

namespace {

// The sources count in unsigned milliseconds, the reading in signed ones.
std::int64_t asReading(std::uint64_t idleMs) {
    return static_cast<std::int64_t>(
        std::min<std::uint64_t>(idleMs, std::numeric_limits<std::int64_t>::max()));
}

} // namespace

DesktopIdle::DesktopIdle(Sources sources)
    : m_sources(std::move(sources)) {}

DesktopIdle::Sources DesktopIdle::desktopSources(const QDBusConnection& session) {
    Sources sources;
    sources.push_back(std::make_unique<BusIdleSource>(session, BusIdleSource::mutterIdleMonitor()));
    sources.push_back(
        std::make_unique<BusIdleSource>(session, BusIdleSource::freedesktopScreenSaver()));
    sources.push_back(std::make_unique<XcbIdleSource>(qtXcbConnection()));
    sources.push_back(WaylandIdleSource::connectToSession());
    return sources;
}

void DesktopIdle::askIdleTime(Answer answer) {
    askFrom(0, std::move(answer));
}

void DesktopIdle::askFrom(std::size_t index, Answer answer) {
    while (index < m_sources.size() && !m_sources[index]->isOffered())
        ++index;
    if (index == m_sources.size()) {
        // Maybe still inside askIdleTime(): the answer waits for the event loop.
        QTimer::singleShot(0, &m_answers, [answer = std::move(answer)] {
            answer(IdleReading{std::nullopt, "none"});
        });
        return;
    }
    IdleSource& source = *m_sources[index];
    source.ask([this, index, &source,
                answer = std::move(answer)](std::optional<std::uint64_t> idleMs) mutable {
        if (idleMs)
            answer(IdleReading{asReading(*idleMs), source.name()});
        else
            askFrom(index + 1, std::move(answer));
    });
}

} // namespace kelvane
