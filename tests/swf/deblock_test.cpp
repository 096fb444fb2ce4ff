#include <QBuffer>
#include <QImageWriter>

#include "swf/bitmap.h"
#include "swf/bitmaps.h"
#include "swf/deblock.h"
#include "tests/swf/paint_fixture.h"

using swftest::BitWriter;
using swftest::Bytes;

namespace {

// Two 8 x 8 blocks side by side, greys `left` and `right`.
QImage blocks(int left, int right) {
    QImage img(16, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            img.setPixel(x, y, x < 8 ? qRgb(left, left, left) : qRgb(right, right, right));
    return img;
}

int grey(const QImage& img, int x) {
    return qRed(img.pixel(x, 4));
}

TEST(Deblocking, SoftensSmallStepsAtBlockBordersOnly) {
    QImage soft = blocks(100, 110);
    swf::deblock(soft, 1.0);
    EXPECT_LT(std::abs(grey(soft, 8) - grey(soft, 7)), 10);
    EXPECT_GT(grey(soft, 7), 100);
    EXPECT_LT(grey(soft, 8), 110);
    EXPECT_EQ(grey(soft, 0), 100);  // inside the blocks nothing moves
    EXPECT_EQ(grey(soft, 15), 110);
    QImage edge = blocks(50, 200);  // a real edge
    swf::deblock(edge, 1.0);
    EXPECT_EQ(edge, blocks(50, 200));
    QImage none = blocks(100, 110);
    swf::deblock(none, 0);
    EXPECT_EQ(none, blocks(100, 110));
}

// DefineBitsJPEG4's parameter reaches the decoded image: 0 keeps the step, 1.0 softens it.
TEST(Deblocking, DefineBitsJpeg4Parameter) {
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    writer.setQuality(100);
    ASSERT_TRUE(writer.write(blocks(100, 110)));
    int steps[2];
    for (int strength : {0, 256}) {
        BitWriter b;
        b.u16(5);
        b.u32(static_cast<uint32_t>(jpeg.size()));
        b.u16(static_cast<uint16_t>(strength));
        b.bytes({reinterpret_cast<const uint8_t*>(jpeg.constData()), size_t(jpeg.size())});
        swf::ParseResult r = swf::parseBitmapTag(90, b.take(), {});
        auto bmp = std::dynamic_pointer_cast<swf::Bitmap>(r.character);
        ASSERT_TRUE(bmp) << r.error;
        steps[strength ? 1 : 0] = grey(bmp->image(), 8) - grey(bmp->image(), 7);
    }
    EXPECT_GE(steps[0], 8);
    EXPECT_LT(steps[1], steps[0] - 3);
}

}  // namespace
