#pragma once

#include "QtDetectorTimer.h"
#include "TINetDetector.h"
#include "ThreadRunner.h"

namespace kelvane {

// INetDetector1 of the main window: a TINetDetector with its Qt timer and its lookup
// thread. Create it on the user-interface thread.
class OnlineDetector final {
public:
    // `remote` may be null (Linux has no remote-access flag). `hosts` and `remote` must
    // outlive this object.
    OnlineDetector(HostLookupPort& hosts, RemoteAccessPort* remote);

    TINetDetector& detector() { return m_detector; }
    const TINetDetector& detector() const { return m_detector; }
    QtDetectorTimer& timer() { return m_timer; }

private:
    // Declared before the detector, destroyed after it: the detector stops the timer when it
    // goes, and the runner waits for a lookup still running.
    QtDetectorTimer m_timer;
    ThreadRunner m_runner;
    TINetDetector m_detector;
};

} // namespace kelvane
