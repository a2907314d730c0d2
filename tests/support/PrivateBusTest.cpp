#include "PrivateBus.h"

#include <QDBusConnectionInterface>
#include <QThread>
#include <gtest/gtest.h>

namespace kelvane::testing {
namespace {

TEST(PrivateBus, StartsAndHostsAService) {
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning()) << bus.error().toStdString();
    ASSERT_TRUE(bus.startService(
        systemPython(),
        {fakeServiceDir() + QStringLiteral("/own_name.py"), QStringLiteral("org.example.Kelvane")},
        QStringLiteral("org.example.Kelvane")))
        << bus.error().toStdString();
    bus.stopServices();
    QDBusConnection client = bus.connect(QStringLiteral("after-stop"));
    // The name goes with its owner.
    for (int i = 0;
         i < 100 && client.interface()->isServiceRegistered(QStringLiteral("org.example.Kelvane"));
         ++i)
        QThread::msleep(10);
    EXPECT_FALSE(client.interface()->isServiceRegistered(QStringLiteral("org.example.Kelvane")));
}

} // namespace
} // namespace kelvane::testing
