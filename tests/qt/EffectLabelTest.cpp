#include "EffectLabel.h"

#include "ColorNames.h"
#include "RepaintProbe.h"

#include <QFontDatabase>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

namespace kelvane::testing {
namespace {

// Distinct colours for every part of the drawing.
const QColor kBackground(200, 200, 200);
const QColor kFont(255, 0, 0);
const QColor kDark(0, 0, 255);
const QColor kShadow(255, 0, 255); // the palette's button shadow
const QColor kLight(0, 255, 0);    // the palette's button highlight

ColorValue value(const QColor& c) {
    return rgbColor(static_cast<unsigned>(c.red()), static_cast<unsigned>(c.green()),
                    static_cast<unsigned>(c.blue()));
}

// Pixels of one EffectLabel on the raster engine. Its caption is a full block without
// anti-aliasing, so every copy is a crisp rectangle and each layer shows as one column to the
// right of (and one row below) the one above it.
class EffectLabelPixels : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")))
            GTEST_SKIP() << "needs the DejaVu Sans font (fonts-dejavu-core)";
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(20);
        font.setStyleStrategy(QFont::NoAntialias);
        label.setFont(font);
        label.resize(60, 50);
        setPaletteColor(QPalette::Dark, kShadow);
        setPaletteColor(QPalette::Light, kLight);
        label.setFontColor(value(kFont));
        label.setDarkColor(value(kDark));
    }

    void setPaletteColor(QPalette::ColorRole role, const QColor& color) {
        QPalette palette = label.palette();
        palette.setColor(role, color);
        label.setPalette(palette);
    }

    // Paints the label and finds the text's own copy in it.
    void paint() {
        image = QImage(label.size(), QImage::Format_RGB32);
        image.fill(kBackground);
        label.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        text = QRect();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (at(x, y) == kFont)
                    text |= QRect(x, y, 1, 1);
            }
        }
        ASSERT_TRUE(text.isValid()) << "no text drawn";
        ASSERT_GT(text.left(), 0);
        ASSERT_GT(text.top(), 0);
    }

    QColor at(int x, int y) const { return image.pixelColor(x, y); }
    // The pixel `n` to the right of the text on its middle row, and `n` below it.
    QColor right(int n) const { return at(text.right() + n, text.center().y()); }
    QColor below(int n) const { return at(text.center().x(), text.bottom() + n); }

    // The text's own copy is whole: nothing drawn after it.
    void expectTextOnTop() const {
        for (int y = text.top(); y <= text.bottom(); ++y) {
            for (int x = text.left(); x <= text.right(); ++x)
                ASSERT_EQ(at(x, y), kFont) << x << "," << y;
        }
    }

    EffectLabel label{QString(QChar(0x2588))};
    QImage image;
    QRect text;
};

TEST_F(EffectLabelPixels, RecessedTextIsDarkAboveLeftLightBelowRightAndTheTextOnTop) {
    label.setEffect(EffectType::None);
    paint();
    expectTextOnTop();
    EXPECT_EQ(at(text.left() - 1, text.center().y()), kDark);
    EXPECT_EQ(at(text.center().x(), text.top() - 1), kDark);
    EXPECT_EQ(at(text.left() - 2, text.center().y()), kBackground);
    EXPECT_EQ(right(1), kLight);
    EXPECT_EQ(below(1), kLight);
    EXPECT_EQ(right(2), kBackground);
    EXPECT_EQ(below(2), kBackground);
}

TEST_F(EffectLabelPixels, ShadowIsOneCopyTwoPixelsDownRightInTheButtonShadowColour) {
    label.setEffect(EffectType::Shadow);
    paint();
    expectTextOnTop();
    EXPECT_EQ(right(1), kLight);
    EXPECT_EQ(right(2), kShadow);
    EXPECT_EQ(right(3), kBackground);
    EXPECT_EQ(below(2), kShadow);
    EXPECT_EQ(below(3), kBackground);

    // Depth and the extrusion colours have no part in it.
    const QImage before = image;
    label.setDepth(6);
    label.setNearColor(rgbColor(255, 255, 0));
    label.setFarColor(rgbColor(0, 128, 0));
    paint();
    EXPECT_EQ(image, before);
}

TEST_F(EffectLabelPixels, ExtrusionLayersRunFromNearToFarAwayFromTheText) {
    label.setEffect(EffectType::Extrude);
    label.setNearColor(rgbColor(255, 255, 0)); // clYellow
    label.setFarColor(rgbColor(128, 0, 0));    // clMaroon
    label.setDepth(5);
    paint();
    expectTextOnTop();
    // Layer 1 lies exactly under the light copy of the recessed text.
    EXPECT_EQ(right(1), kLight);
    const QColor layers[] = {{204, 153, 0}, {179, 102, 0}, {153, 51, 0}, {128, 0, 0}};
    for (int d = 2; d <= 5; ++d) {
        EXPECT_EQ(right(d), layers[d - 2]) << "layer " << d;
        EXPECT_EQ(below(d), layers[d - 2]) << "layer " << d;
    }
    EXPECT_EQ(right(6), kBackground);
    EXPECT_EQ(below(6), kBackground);
}

TEST_F(EffectLabelPixels, DepthZeroDrawsNoLayerAndANegativeDepthKeepsThePreviousOne) {
    label.setEffect(EffectType::Extrude);
    label.setFarColor(rgbColor(128, 0, 0));
    label.setDepth(0);
    paint();
    EXPECT_EQ(right(1), kLight);
    EXPECT_EQ(right(2), kBackground);

    label.setDepth(3);
    label.setDepth(-2);
    EXPECT_EQ(label.depth(), 3);
    paint();
    EXPECT_EQ(right(3), QColor(128, 0, 0));
    EXPECT_EQ(right(4), kBackground);
}

// A depth read from the file may be any int: the layers run off the widget at once and
// only those that show are drawn.
TEST_F(EffectLabelPixels, TheLargestDepthPaintsTheLayersThatShowAndKeepsASaneSize) {
    label.setEffect(EffectType::Extrude);
    label.setNearColor(rgbColor(255, 255, 0));
    label.setFarColor(rgbColor(128, 0, 0));
    label.setDepth(2147483647);
    paint();
    expectTextOnTop();
    // So far from the far end every visible layer still rounds to the near colour, out to
    // the widget's corner.
    EXPECT_EQ(right(2), QColor(255, 255, 0));
    EXPECT_EQ(at(label.width() - 1, label.height() - 1), QColor(255, 255, 0));
    const QSize hint = label.sizeHint();
    EXPECT_GT(hint.width(), 0);
    EXPECT_LT(hint.width(), 200);
    EXPECT_LT(hint.height(), 200);
}

TEST_F(EffectLabelPixels, SystemColoursFollowAPaletteChange) {
    label.setEffect(EffectType::Shadow);
    label.setFontColor(systemColor(8)); // clWindowText
    setPaletteColor(QPalette::WindowText, kFont);
    paint();
    EXPECT_EQ(right(2), kShadow);

    const QColor newShadow(0, 128, 128);
    const QColor newText(128, 64, 0);
    setPaletteColor(QPalette::Dark, newShadow);
    setPaletteColor(QPalette::WindowText, newText);
    image = QImage(label.size(), QImage::Format_RGB32);
    image.fill(kBackground);
    label.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const QPoint middle = text.center();
    EXPECT_EQ(at(middle.x(), middle.y()), newText);
    EXPECT_EQ(right(2), newShadow);
}

// A new text repaints only part of the label, only its last digit when the countdown counts
// one second; that part holds every pixel that looks different with the new text (its copies
// and its effect included), so no trace of the old text stays.
struct RepaintCase {
    const char* name;
    EffectType effect;
    int depth;
};

class EffectLabelRepaint : public ::testing::TestWithParam<RepaintCase> {};

TEST_P(EffectLabelRepaint, ANewTextRepaintsEveryPixelItChanges) {
    const RepaintCase& c = GetParam();
    // The countdown on the main page: a large bold caption in a wide label on a page.
    QWidget page;
    page.setAutoFillBackground(true);
    page.resize(500, 200);
    EffectLabel& label = *new EffectLabel(QStringLiteral("00:01:00"), &page);
    label.move(10, 50);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(32);
    font.setBold(true);
    label.setFont(font);
    label.resize(464, 90);
    label.setEffect(c.effect);
    label.setNearColor(rgbColor(255, 255, 0));
    label.setFarColor(rgbColor(128, 0, 0));
    label.setDepth(c.depth);

    const auto drawn = [&label] {
        QImage image(label.size(), QImage::Format_RGB32);
        image.fill(kBackground);
        label.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    RepaintProbe regions(&label);

    // Counting, wider, and narrower again: each step is once the old text and once the new.
    for (const QString& text :
         {QStringLiteral("00:00:59"), QStringLiteral("00:00:58"),
          QStringLiteral("<< Timer stopped >>"), QStringLiteral("00:01:00")}) {
        SCOPED_TRACE(text.toStdString());
        const QImage before = drawn();
        QCoreApplication::processEvents();
        label.setText(text);
        const QImage after = drawn();
        // render() paints the whole label; the repaint the new text asked for is still due.
        regions.painted = QRegion();
        QTRY_VERIFY_WITH_TIMEOUT(!regions.painted.isEmpty(), 5000);

        const QRegion changed = changedPixels(before, after);
        ASSERT_FALSE(changed.isEmpty());
        const QRegion missed = changed - regions.painted;
        EXPECT_TRUE(missed.isEmpty())
            << "a changed pixel not repainted at x " << missed.boundingRect().x() << ", y "
            << missed.boundingRect().y();
        EXPECT_LT(regions.painted.boundingRect().height(), label.height())
            << "only the text's rows";
        // (The deepest extrusion runs from the digit to the label's corner.)
        if (text == QStringLiteral("00:00:58") && c.depth < 100) {
            EXPECT_LT(regions.painted.boundingRect().width(), label.width() / 8)
                << "only the last digit";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Effects, EffectLabelRepaint,
                         ::testing::Values(RepaintCase{"None", EffectType::None, 2},
                                           RepaintCase{"Shadow", EffectType::Shadow, 2},
                                           RepaintCase{"Extrude", EffectType::Extrude, 7},
                                           RepaintCase{"DeepestExtrude", EffectType::Extrude,
                                                       2147483647}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace kelvane::testing
