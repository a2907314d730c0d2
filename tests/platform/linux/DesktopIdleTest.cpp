#include "DesktopIdle.h"

#include "BusIdleSource.h"
#include "IdleTestSupport.h"

#include <QElapsedTimer>
#include <gmock/gmock.h>
#include <memory>
#include <string>

// The idle time from GNOME's and KDE's services, and the order they are chosen in, against
// stand-ins of those services (fake_idle_service.py) on a private session bus. The X server's
// own count is in XcbIdleTest, against the headless desktop's Xvfb.

namespace kelvane::testing {
namespace {

const std::string kGnome = "GNOME (Mutter idle monitor)";
const std::string kKde = "KDE (org.freedesktop.ScreenSaver)";

class Idle : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_bus.isRunning()) << m_bus.error().toStdString(); }

    void TearDown() override {
        m_idle.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("idle-session"));
        QDBusConnection::disconnectFromBus(QStringLiteral("idle-input"));
    }

    // The port with the two bus sources, GNOME's first.
    DesktopIdle& idle() {
        if (!m_idle) {
            const QDBusConnection session = m_bus.connect(QStringLiteral("idle-session"));
            DesktopIdle::Sources sources;
            sources.push_back(
                std::make_unique<BusIdleSource>(session, BusIdleSource::mutterIdleMonitor()));
            sources.push_back(
                std::make_unique<BusIdleSource>(session, BusIdleSource::freedesktopScreenSaver()));
            m_idle = std::make_unique<DesktopIdle>(std::move(sources));
        }
        return *m_idle;
    }

    bool start(const QString& desktop, const QStringList& options = {}) {
        const bool started = startIdleService(m_bus, desktop, options);
        EXPECT_TRUE(started) << m_bus.error().toStdString();
        return started;
    }

    bool input(const QString& desktop) {
        QDBusConnection bus = m_bus.connect(QStringLiteral("idle-input"));
        return reportInput(bus, desktop);
    }

    // Asks until `source` answers (a service that has just started or stopped takes a moment
    // to be seen as such); the source of the last answer.
    std::string askUntilFrom(const std::string& source) {
        std::string last = "(no answer)";
        const bool answered = QTest::qWaitFor(
            [&] {
                const auto reading = askOnce(idle());
                last = reading ? reading->source : "(no answer)";
                return last == source;
            },
            kIdleWaitMs);
        return answered ? source : last;
    }

    std::string askOnceFrom() {
        const auto reading = askOnce(idle());
        return reading ? reading->source : "(no answer)";
    }

    PrivateBus m_bus;
    std::unique_ptr<DesktopIdle> m_idle;
};

struct ServiceCase {
    const char* name;
    const char* desktop;
    QStringList options;
    std::string source;
};

void PrintTo(const ServiceCase& c, std::ostream* os) {
    *os << c.name;
}

class DesktopService : public Idle, public ::testing::WithParamInterface<ServiceCase> {};

// The bounds are causal: the service heard the input between `before` and `heard`, and counted
// between `asked` and `answered`; a value in seconds, or one taken for seconds, falls outside.
TEST_P(DesktopService, CountsMillisecondsFromTheLastInputAndStartsAgainAtTheNext) {
    const QString desktop = QString::fromLatin1(GetParam().desktop);
    ASSERT_TRUE(start(desktop, GetParam().options));
    QElapsedTimer clock;
    clock.start();
    const qint64 before = clock.elapsed();
    ASSERT_TRUE(input(desktop));
    const qint64 heard = clock.elapsed();
    QTest::qWait(300);

    const qint64 asked = clock.elapsed();
    const auto reading = askOnce(idle());
    const qint64 answered = clock.elapsed();
    ASSERT_TRUE(reading.has_value()) << "no answer";
    EXPECT_EQ(reading->source, GetParam().source);
    ASSERT_TRUE(reading->isKnown());
    EXPECT_GE(*reading->idleMs, asked - heard);
    EXPECT_LE(*reading->idleMs, answered - before);

    ASSERT_TRUE(input(desktop));
    const auto afterInput = askOnce(idle());
    ASSERT_TRUE(afterInput && afterInput->isKnown());
    EXPECT_LT(*afterInput->idleMs, *reading->idleMs);
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, DesktopService,
    ::testing::Values(ServiceCase{"Gnome", "gnome", {}, kGnome},
                      ServiceCase{"Kde", "kde", {}, kKde},
                      // Objects at one of KDE's two paths alone, whichever it is.
                      ServiceCase{"ScreenSaverAtFreedesktopPath",
                                  "kde",
                                  {"--paths", "/org/freedesktop/ScreenSaver"},
                                  kKde},
                      ServiceCase{
                          "ScreenSaverAtShortPath", "kde", {"--paths", "/ScreenSaver"}, kKde}),
    [](const auto& c) { return std::string(c.param.name); });

struct ChoiceCase {
    const char* name;
    std::optional<QStringList> gnome; // the GNOME stand-in's options; none: not running
    std::optional<QStringList> kde;
    std::string source;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << c.name;
}

class Choice : public Idle, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(Choice, TheFirstServiceThatAnswersGivesTheReading) {
    if (GetParam().gnome) {
        ASSERT_TRUE(start(QStringLiteral("gnome"), *GetParam().gnome));
    }
    if (GetParam().kde) {
        ASSERT_TRUE(start(QStringLiteral("kde"), *GetParam().kde));
    }
    bool answered = false;
    idle().askIdleTime([&answered](const IdleReading&) { answered = true; });
    EXPECT_FALSE(answered) << "answered inside the call";
    for (int question = 0; question < 2; ++question) {
        const auto reading = askOnce(idle());
        ASSERT_TRUE(reading.has_value()) << "no answer to question " << question;
        EXPECT_EQ(reading->source, GetParam().source) << "question " << question;
        EXPECT_EQ(reading->isKnown(), GetParam().source != "none");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, Choice,
    ::testing::Values(ChoiceCase{"GnomeBeforeKde", QStringList{}, QStringList{}, kGnome},
                      ChoiceCase{"KdeAlone", std::nullopt, QStringList{}, kKde},
                      // A shell that hangs costs one short wait, not the answer.
                      ChoiceCase{"GnomeHangs", QStringList{"--hang"}, QStringList{}, kKde},
                      ChoiceCase{"KdeOnWayland", std::nullopt, QStringList{"--wayland"}, "none"},
                      ChoiceCase{"EverythingHangs", QStringList{"--hang"}, QStringList{"--hang"},
                                 "none"},
                      ChoiceCase{"NoService", std::nullopt, std::nullopt, "none"}),
    [](const auto& c) { return std::string(c.param.name); });

// GNOME Shell restarting (Alt+F2 r on X11): the choice goes with the services on the bus.
TEST_F(Idle, TheChoiceFollowsTheServicesAsTheyComeAndGo) {
    ASSERT_TRUE(start(QStringLiteral("gnome")));
    ASSERT_TRUE(start(QStringLiteral("kde")));
    EXPECT_EQ(askUntilFrom(kGnome), kGnome);

    m_bus.stopServices();
    EXPECT_EQ(askUntilFrom("none"), "none");
    ASSERT_TRUE(start(QStringLiteral("kde")));
    EXPECT_EQ(askUntilFrom(kKde), kKde);
    ASSERT_TRUE(start(QStringLiteral("gnome")));
    EXPECT_EQ(askUntilFrom(kGnome), kGnome);
}

// A service that refused (Plasma's screen locker on Wayland) is asked again once another
// process owns its name (the session was started again on X11).
TEST_F(Idle, ARefusalLastsUntilTheNameChangesHands) {
    ASSERT_TRUE(start(QStringLiteral("kde"), {"--wayland"}));
    EXPECT_EQ(askOnceFrom(), "none") << "a refusal is no reading";

    m_bus.stopServices();
    ASSERT_TRUE(start(QStringLiteral("kde")));
    EXPECT_EQ(askUntilFrom(kKde), kKde);
}

TEST_F(Idle, NoAnswerRunsOnceThePortIsGone) {
    ASSERT_TRUE(start(QStringLiteral("gnome"), {"--hang"}));
    bool answered = false;
    idle().askIdleTime([&answered](const IdleReading&) { answered = true; });
    m_idle.reset();
    QTest::qWait(BusIdleSource::kAnswerWaitMs + 500);
    EXPECT_FALSE(answered);
}

} // namespace
} // namespace kelvane::testing
