#include "ImageList.h"

#include <QImage>
#include <gmock/gmock.h>

namespace kelvane::testing {
namespace {

int paintedPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0;
    return count;
}

TEST(ImageList, HoldsTwentySixDistinctPicturesOfSixteenPixels) {
    const ImageList images;
    ASSERT_EQ(images.count(), 26);
    QList<QImage> seen;
    for (int i = 0; i < images.count(); ++i) {
        const QImage picture = images.pixmap(i).toImage();
        EXPECT_EQ(picture.size(), QSize(16, 16)) << "picture " << i;
        // Drawn, but not a filled square: a shape on a transparent ground.
        const int painted = paintedPixels(picture);
        EXPECT_GT(painted, 40) << "picture " << i;
        EXPECT_LT(painted, 256) << "picture " << i;
        EXPECT_FALSE(seen.contains(picture)) << "picture " << i << " repeats another";
        seen << picture;
    }
}

TEST(ImageList, GivesNothingOutsideItsRange) {
    const ImageList images;
    EXPECT_TRUE(images.pixmap(-1).isNull());
    EXPECT_TRUE(images.pixmap(26).isNull());
    EXPECT_TRUE(images.icon(26).isNull());
    EXPECT_FALSE(images.icon(12).isNull());
}

} // namespace
} // namespace kelvane::testing
