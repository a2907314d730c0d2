#include "TextFader.h"

#include <QImage>
#include <gmock/gmock.h>
#include <ostream>

namespace kelvane::testing {
namespace {

// Slots of 1000 ms: fade in 200, stay 500, fade out 200, a gap of 100.
TextFader::Timing timing() {
    TextFader::Timing t;
    t.fadeInMs = 200;
    t.holdMs = 500;
    t.fadeOutMs = 200;
    t.gapMs = 100;
    return t;
}

struct FaderCase {
    const char* name;
    qint64 elapsedMs;
    int line;
    double opacity;
};

// Test names (also in CTest) show the case by its name.
void PrintTo(const FaderCase& c, std::ostream* os) {
    *os << c.name;
}

class FaderFrames : public ::testing::TestWithParam<FaderCase> {};

TEST_P(FaderFrames, FadeEachLineInHoldItAndFadeItOut) {
    const TextFader::Frame frame = TextFader::frameAt(GetParam().elapsedMs, 4, timing());
    EXPECT_EQ(frame.line, GetParam().line);
    EXPECT_NEAR(frame.opacity, GetParam().opacity, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FaderFrames,
    ::testing::Values(FaderCase{"Start", 0, 0, 0.0}, FaderCase{"HalfFadedIn", 100, 0, 0.5},
                      FaderCase{"Held", 500, 0, 1.0}, FaderCase{"FadingOut", 850, 0, 0.25},
                      FaderCase{"Gap", 950, 0, 0.0}, FaderCase{"SecondLine", 1300, 1, 1.0},
                      FaderCase{"LastLine", 3500, 3, 1.0}, FaderCase{"AroundAgain", 4100, 0, 0.5}),
    [](const ::testing::TestParamInfo<FaderCase>& c) { return c.param.name; });

TEST(TextFader, ShowsItsLinesOneAfterAnotherOnItsClock) {
    qint64 now = 0;
    TextFader fader;
    fader.setTiming(timing());
    fader.setClock([&] { return now; });
    fader.setLines({"Made In Somewhere", "", "Written by someone", ""});
    QStringList seen;
    for (now = 0; now < 4000; now += 100) {
        fader.step();
        if (!fader.currentText().isEmpty() && seen.value(seen.size() - 1) != fader.currentText())
            seen << fader.currentText();
    }
    EXPECT_EQ(seen, QStringList({"Made In Somewhere", "Written by someone"}));
}

TEST(TextFader, WithoutLinesShowsNothing) {
    EXPECT_EQ(TextFader::frameAt(1234, 0, timing()).line, -1);
    TextFader fader;
    EXPECT_TRUE(fader.currentText().isEmpty());
}

// The columns of `image` that hold any ink (alpha above 0).
std::vector<int> inkedColumns(const QImage& image) {
    std::vector<int> columns;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (qAlpha(image.pixel(x, y)) > 0) {
                columns.push_back(x);
                break;
            }
        }
    }
    return columns;
}

TEST(TextFader, DrawsALineTooWideForItSmallerInsteadOfCuttingItOff) {
    qint64 now = 0;
    TextFader fader;
    fader.setTiming(timing());
    fader.setClock([&] { return now; });
    fader.setLines({"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"});
    fader.resize(60, 16);
    now = 500; // the line fully in
    fader.step();
    QImage image(fader.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    fader.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const std::vector<int> inked = inkedColumns(image);
    ASSERT_FALSE(inked.empty());
    EXPECT_GT(inked.front(), 0);
    EXPECT_LT(inked.back(), fader.width() - 1);
}

} // namespace
} // namespace kelvane::testing
