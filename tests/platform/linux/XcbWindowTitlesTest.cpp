#include "PidfdProcessWatch.h"
#include "QtXcbConnection.h"

#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <gmock/gmock.h>
#include <string>
#include <unistd.h>

// The running programs' window titles from the headless desktop's window manager (openbox
// keeps _NET_CLIENT_LIST), for a window of this test's own. Skips without a display.

namespace kelvane::testing {
namespace {

const bool g_onDisplay = [] {
    if (qEnvironmentVariableIsSet("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}();

std::string titleOf(const ProcessWatchPort& port, ProcessId pid) {
    const auto programs = port.runningPrograms();
    const auto found = std::find_if(programs.begin(), programs.end(),
                                    [pid](const RunningProgram& p) { return p.pid == pid; });
    return found != programs.end() ? found->windowTitle : std::string("(not listed)");
}

TEST(XcbWindowTitles, AProgramIsListedWithTheTitleOfItsWindow) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X display: run inside scripts/headless-desktop";
    const PidfdProcessWatch port(qtXcbConnection());
    const auto self = static_cast<ProcessId>(::getpid());
    EXPECT_EQ(titleOf(port, self), "") << "no window shows yet";

    QWidget window;
    const QString title = QStringLiteral("Kelvane title probe – %1 °C").arg(::getpid());
    window.setWindowTitle(title);
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    std::string listed;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            listed = titleOf(port, self);
            return listed == title.toStdString();
        },
        10000))
        << "listed as \"" << listed << "\"";

    window.hide();
    EXPECT_TRUE(QTest::qWaitFor([&] { return titleOf(port, self).empty(); }, 10000))
        << "a window that is gone is not listed";
}

} // namespace
} // namespace kelvane::testing
