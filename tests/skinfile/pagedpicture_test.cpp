#include "skinfile/pagedpicture.h"

#include <malloc.h>
#include <unistd.h>
#include <QBuffer>
#include <QPainter>
#include <thread>

#include <gtest/gtest.h>

#include "skinfile/picturepreload.h"
#include "tests/support/skin_fixture.h"

namespace {

QByteArray bmpOf(const QImage& image) {
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    image.save(&out, "BMP");
    return bytes;
}

// A picture of many colours and runs, in the form given.
QImage sample(QSize size, QImage::Format format) {
    QImage rgb(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            rgb.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x / 5 + y) % 256));
    return format == QImage::Format_RGB32 ? rgb : rgb.convertToFormat(format);
}

bool onItsOwnPages(const QImage& image) {
    return reinterpret_cast<quintptr>(image.constBits()) % quintptr(sysconf(_SC_PAGESIZE)) == 0;
}

// The skins' bitmaps are 24-bit, now and then 8, 4 or 1-bit: each reads into pages of its
// own and gives the pixels Qt's own read gives; a small one is left to the ordinary read.
TEST(PagedPicture, ReadsEachBitmapFormIntoItsOwnPagesWithQtsPixels) {
    const struct {
        QSize size;
        QImage::Format format;
        bool paged;
    } cases[] = {
        {{3840, 88}, QImage::Format_RGB32, true},    {{999, 37}, QImage::Format_RGB32, true},
        {{301, 203}, QImage::Format_Indexed8, true}, {{3840, 88}, QImage::Format_Mono, true},
        {{40, 30}, QImage::Format_RGB32, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.size.width() << "x" << c.size.height() << " " << c.format);
        QByteArray bytes = bmpOf(sample(c.size, c.format));
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        QImageReader reader(&in, "bmp");
        const std::optional<QImage> paged = readIntoPages(reader);
        const QImage plain = QImage::fromData(bytes, "BMP");
        ASSERT_FALSE(plain.isNull());
        ASSERT_EQ(paged.has_value(), c.paged);
        if (!paged) continue;
        EXPECT_TRUE(onItsOwnPages(*paged));
        EXPECT_EQ(paged->format(), plain.format());
        EXPECT_EQ(*paged, plain);
    }
}

// The frame pieces are 3840 pixels wide: decoded one after another on a thread, their 32-bit
// pixels are left in no arena of malloc's once they are compacted.
TEST(PagedPicture, WidePiecesDecodedOnAThreadLeaveNoHeapBehind) {
    skintest::SkinDir d;
    for (const char* name : {"1.bmp", "6.bmp", "4.bmp"})
        d.picture(QString::fromLatin1(name), 3840, 88, Qt::darkGray);
    const size_t before = mallinfo2().arena;
    std::thread t([&] {
        for (const char* name : {"1.bmp", "6.bmp", "4.bmp"}) {
            const tk::BoxPicture compact =
                PicturePreload::decode(d.folder() + QString::fromLatin1(name));
            ASSERT_EQ(compact.stored().format(), QImage::Format_Mono);
        }
    });
    t.join();
    EXPECT_LT(mallinfo2().arena - before, size_t{512} << 10);
}

}  // namespace
