#include "skinfile/compactpicture.h"

#include <QPainter>

#include <gtest/gtest.h>

#include "skinfile/repeatedrun.h"
#include "skinfile/skinfolder.h"
#include "tests/support/skin_fixture.h"

namespace {

// A picture of exactly `colours` distinct opaque colours, odd in size so that rows of bits
// do not end on a byte.
QImage striped(int colours, QImage::Format format = QImage::Format_RGB32) {
    QImage img(61, 9, format);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const int i = (y * img.width() + x) * 7 % colours;
            img.setPixel(x, y, qRgb(i % 256, i / 256 * 90 + 20, 255 - i % 256));
        }
    return img;
}

// What the picture draws over a window: at an offset with its edges cut off, in part, and
// stretched as a picture control stretches it, plainly and smoothly.
QImage drawn(const QImage& picture) {
    QImage canvas(50, 40, QImage::Format_RGB32);
    canvas.fill(Qt::darkCyan);
    QPainter p(&canvas);
    p.drawImage(QPoint(-3, 1), picture);
    p.drawImage(QRect(40, 0, 9, 9), picture, QRect(11, 2, 9, 9));
    p.drawImage(QRect(0, 12, 37, 13), picture);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(0, 26, 97, 14), picture);
    return canvas;
}

TEST(CompactPicture, FewColoursTakeTheSmallestFormAndDrawTheSamePixels) {
    const struct {
        int colours;
        QImage::Format format;
    } cases[] = {
        {1, QImage::Format_Mono},       {2, QImage::Format_Mono},
        {3, QImage::Format_Indexed8},   {200, QImage::Format_Indexed8},
        {256, QImage::Format_Indexed8}, {257, QImage::Format_RGB32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colours);
        const QImage original = striped(c.colours);
        const QImage compact = compactPicture(original);
        EXPECT_EQ(compact.format(), c.format);
        EXPECT_EQ(compact.size(), original.size());
        EXPECT_EQ(drawn(compact), drawn(original));
        EXPECT_EQ(compact.convertToFormat(QImage::Format_RGB32), original);
        if (c.format != QImage::Format_RGB32) {
            EXPECT_LT(compact.sizeInBytes(), original.sizeInBytes());
        }
    }
}

TEST(CompactPicture, PicturesWithAlphaAndNullOnesComeBackAsTheyAre) {
    QImage translucent = striped(3, QImage::Format_ARGB32);
    translucent.setPixel(0, 0, qRgba(10, 20, 30, 40));
    EXPECT_EQ(compactPicture(translucent).format(), QImage::Format_ARGB32);
    EXPECT_TRUE(compactPicture(QImage()).isNull());
}

TEST(CompactPicture, SkinBitmapsAreReadCompact) {
    skintest::SkinDir d;
    d.picture(QStringLiteral("6.bmp"), 3840, 4, QColor(0x30, 0x40, 0x50));
    SkinFolder f(d.s2p());
    const tk::BoxPicture piece = f.picture(QStringLiteral("6.bmp"));
    EXPECT_TRUE(piece.repeats());
    EXPECT_EQ(piece.stored().format(), QImage::Format_Mono);
    EXPECT_EQ(piece.stored().width(), RepeatedRun::kMinRun);
    EXPECT_EQ(piece.size(), QSize(3840, 4));
    EXPECT_EQ(piece.pixel(3839, 3), qRgb(0x30, 0x40, 0x50));
}

}  // namespace
