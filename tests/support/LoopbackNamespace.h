#pragma once

#include <QString>

namespace kelvane::testing {

// Tests linked with kelvane_test_main_netns run each case in a network namespace of its own
// that has nothing but a loopback interface (unshare -n -m, run as root), with a private
// /etc/hosts and an /etc/resolv.conf that names 127.0.0.1 as the only DNS server. Nothing a
// case sends can leave the machine, and binding port 123 disturbs nobody.

// True inside such a namespace.
bool inLoopbackNamespace();

// Why the cases run outside one (not root, no unshare, namespaces not permitted, ...).
QString loopbackNamespaceUnavailable();

// Replaces the namespace's /etc/hosts (it starts with "127.0.0.1 localhost" only).
bool setHosts(const QString& text);

} // namespace kelvane::testing

// Skips the case, with the reason, unless it runs in a loopback-only namespace.
#define KELVANE_REQUIRE_LOOPBACK_NAMESPACE()                                                       \
    do {                                                                                           \
        if (!::kelvane::testing::inLoopbackNamespace())                                            \
            GTEST_SKIP() << "needs a loopback-only network namespace: "                            \
                         << ::kelvane::testing::loopbackNamespaceUnavailable().toStdString();      \
    } while (false)
