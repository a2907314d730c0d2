#include "OnlineDetector.h"

namespace kelvane {

OnlineDetector::OnlineDetector(HostLookupPort& hosts, RemoteAccessPort* remote)
    : m_detector(hosts, remote, m_timer, m_runner) {}

} // namespace kelvane
