#include "DesktopIdle.h"
#include "IdleTestSupport.h"
#include "QtXcbConnection.h"
#include "XcbIdleSource.h"

#include <QGuiApplication>
#include <QProcess>
#include <gmock/gmock.h>
#include <memory>
#include <string>

// The X server's own idle count against the headless desktop's Xvfb, with real input sent
// to it by xdotool (XTEST), and the place of that count in the order of choice beside the
// stand-ins of GNOME's and KDE's services. Skips without a display.

namespace kelvane::testing {
namespace {

const std::string kX11 = "X11 (MIT-SCREEN-SAVER)";

// The platform Qt is on decides whether the X11 source is there at all.
const bool g_onDisplay = [] {
    if (qEnvironmentVariableIsSet("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}();

bool onX11() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// Sends input to the X server as a user's device does, and waits until xdotool is done.
bool xdotool(const QStringList& args) {
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), args);
    return tool.waitForFinished(kIdleWaitMs) && tool.exitStatus() == QProcess::NormalExit &&
           tool.exitCode() == 0;
}

struct InputCase {
    const char* name;
    QStringList xdotool;
};

void PrintTo(const InputCase& c, std::ostream* os) {
    *os << c.name;
}

class XcbIdle : public ::testing::TestWithParam<InputCase> {
protected:
    void SetUp() override {
        if (!onX11())
            GTEST_SKIP() << "needs an X display: run inside scripts/headless-desktop";
    }
};

TEST_P(XcbIdle, GrowsWithoutInputAndDropsAtTheNext) {
    DesktopIdle::Sources only;
    only.push_back(std::make_unique<XcbIdleSource>(qtXcbConnection()));
    DesktopIdle idle(std::move(only));
    const auto first = askOnce(idle);
    ASSERT_TRUE(first && first->isKnown()) << "Xvfb has MIT-SCREEN-SAVER";
    EXPECT_EQ(first->source, kX11);

    const auto grown = askUntilIdleFor(idle, *first->idleMs + 500);
    ASSERT_TRUE(grown.has_value()) << "the idle time did not grow";
    ASSERT_TRUE(xdotool(GetParam().xdotool));
    const auto afterInput = askOnce(idle);
    ASSERT_TRUE(afterInput && afterInput->isKnown());
    EXPECT_LT(*afterInput->idleMs, *grown);
}

INSTANTIATE_TEST_SUITE_P(Input, XcbIdle,
                         ::testing::Values(
                             // Two moves, so that the pointer moves wherever it was.
                             InputCase{"Pointer",
                                       {"mousemove", "17", "23", "mousemove", "41", "37"}},
                             InputCase{"Keyboard", {"key", "shift"}}),
                         [](const auto& c) { return std::string(c.param.name); });

struct OrderCase {
    const char* name;
    std::optional<QStringList> gnome; // the GNOME stand-in's options; none: not running
    std::optional<QStringList> kde;
    std::string source;
};

void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.name;
}

class XcbInTheOrder : public ::testing::TestWithParam<OrderCase> {
protected:
    void SetUp() override {
        if (!onX11())
            GTEST_SKIP() << "needs an X display: run inside scripts/headless-desktop";
        ASSERT_TRUE(m_bus.isRunning()) << m_bus.error().toStdString();
    }
    void TearDown() override {
        QDBusConnection::disconnectFromBus(QStringLiteral("xcb-order-session"));
    }
    PrivateBus m_bus;
};

// The order of DesktopIdle::desktopSources(), with the stand-ins in place of the desktops.
TEST_P(XcbInTheOrder, TheFirstSourceThatAnswersGivesTheReading) {
    if (GetParam().gnome) {
        ASSERT_TRUE(startIdleService(m_bus, QStringLiteral("gnome"), *GetParam().gnome));
    }
    if (GetParam().kde) {
        ASSERT_TRUE(startIdleService(m_bus, QStringLiteral("kde"), *GetParam().kde));
    }
    {
        DesktopIdle idle(
            DesktopIdle::desktopSources(m_bus.connect(QStringLiteral("xcb-order-session"))));
        const auto reading = askOnce(idle);
        ASSERT_TRUE(reading.has_value());
        EXPECT_EQ(reading->source, GetParam().source);
        EXPECT_TRUE(reading->isKnown());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, XcbInTheOrder,
    ::testing::Values(
        OrderCase{"GnomeOnX11", QStringList{}, std::nullopt, "GNOME (Mutter idle monitor)"},
        OrderCase{"KdeOnX11", std::nullopt, QStringList{}, "KDE (org.freedesktop.ScreenSaver)"},
        OrderCase{"KdeRefusing", std::nullopt, QStringList{"--wayland"}, kX11},
        OrderCase{"GnomeHanging", QStringList{"--hang"}, std::nullopt, kX11},
        OrderCase{"NoDesktopService", std::nullopt, std::nullopt, kX11}),
    [](const auto& c) { return std::string(c.param.name); });

} // namespace
} // namespace kelvane::testing
