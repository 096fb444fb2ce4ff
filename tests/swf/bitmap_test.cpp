/*
 * Builds the bodies of bitmap tags byte by byte, feeds them to swf::parseBitmapTag, and checks the
 * decoded pixels or the error text. One helper lays out lossless bodies and another those with
 * JPEG, PNG or GIF data; parseBitmap wraps the cases that must succeed, while tests that need the
 * error call the parser directly. Lossless pixels are compared exactly, JPEG colours within a
 * tolerance. The last test skips parsing and draws a bitmap made from an image.
 */
#include <QBuffer>
#include <QImageWriter>
#include <cstdio>
#include <random>

extern "C" {
#include <jpeglib.h>
}

#include "swf/bitmap.h"
#include "swf/bitmaps.h"
#include "tests/swf/paint_fixture.h"

using namespace painttest;
using swftest::BitWriter;
using swftest::Bytes;

namespace {

Bytes encode(const QImage& img, const char* format) {
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    QImageWriter w(&buf, format);
    // Top quality keeps the JPEG colour error small enough for the tolerances the tests use.
    w.setQuality(100);
    EXPECT_TRUE(w.write(img)) << format;
    return Bytes(out.begin(), out.end());
}

// A single flat colour leaves no edges for the compression to blur, so a test may sample whichever
// pixel it likes.
Bytes jpegOf(QColor c, int w = 16, int h = 16) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return encode(img, "jpg");
}

// A failed parse is recorded but does not stop the test, because a fatal assertion cannot be used
// in a function that returns a value. The result is then null, as it also is when the character is
// not a bitmap, so callers assert on it before using it.
std::shared_ptr<swf::Bitmap> parseBitmap(int code, const Bytes& body,
                                         const swf::ParseEnv& env = {}) {
    swf::ParseResult r = swf::parseBitmapTag(code, body, env);
    EXPECT_TRUE(r.character) << r.error;
    return std::dynamic_pointer_cast<swf::Bitmap>(r.character);
}

// DefineBitsLossless/2 body with already laid out pixel bytes (table first).
Bytes losslessBody(int format, int w, int h, int tableSize, const Bytes& raw) {
    BitWriter b;
    b.u16(4);
    b.u8(static_cast<uint8_t>(format));
    b.u16(static_cast<uint16_t>(w));
    b.u16(static_cast<uint16_t>(h));
    // Only the colour-mapped format has this byte, and it stores the number of entries less one: a
    // table of 2 is written as 1. For the other formats the compressed data therefore starts at
    // offset 7.
    if (format == 3) b.u8(static_cast<uint8_t>(tableSize - 1));
    b.bytes(swftest::zlibCompress(raw));
    return b.take();
}

// Colours come back premultiplied by alpha, and the expected values are written that way: full red
// at alpha 128 is 128, 0, 0, 128.
QRgb px(const swf::Bitmap& b, int x, int y) {
    return b.image().pixel(x, y);
}

TEST(BitmapLossless, EveryFormat) {
    // tableSize counts colours and matters only for format 3; want is indexed by row first. Three
    // pixels per row make the padding show: 3 index bytes fill up to 4, and 6 bytes of 15-bit
    // pixels to 8. Index 7 lies outside the two-colour table and is expected as opaque black. In
    // 0x4210 each channel is 16 of 31, which scales to 132. A red of 200 under alpha 64 is
    // expected as 64.
    struct Case {
        const char* name;
        int code, format, tableSize;
        Bytes raw;  // 3 x 2 pixels
        QRgb want[2][3];
    } cases[] = {
        {"colour-mapped, rows padded to 4",
         20,
         3,
         2,
         {255, 0, 0, 0, 0, 255, /* row */ 0, 1, 0, 0, /* row */ 1, 1, 7, 0},
         {{qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(255, 0, 0)},
          {qRgb(0, 0, 255), qRgb(0, 0, 255), qRgb(0, 0, 0)}}},
        {"15-bit, big-endian, rows padded to 4",
         20,
         4,
         0,
         {0x7c, 0x00, 0x03, 0xe0, 0x00, 0x1f, 0, 0, /* row */ 0x7f, 0xff, 0, 0, 0x42, 0x10, 0, 0},
         {{qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)},
          {qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(132, 132, 132)}}},
        {"24-bit",
         20,
         5,
         0,
         {0, 255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 1, 2, 3, 0, 9, 9, 9, 0, 255, 255, 255},
         {{qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)},
          {qRgb(1, 2, 3), qRgb(9, 9, 9), qRgb(255, 255, 255)}}},
        {"colour-mapped with premultiplied alpha",
         36,
         3,
         2,
         {128, 0, 0, 128, 0, 0, 255, 255, 0, 1, 0, 0, 1, 0, 1, 0},
         {{qRgba(128, 0, 0, 128), qRgba(0, 0, 255, 255), qRgba(128, 0, 0, 128)},
          {qRgba(0, 0, 255, 255), qRgba(128, 0, 0, 128), qRgba(0, 0, 255, 255)}}},
        {"32-bit premultiplied ARGB, colour above alpha clamped",
         36,
         5,
         0,
         {255, 255, 0, 0, 128, 0, 128, 0, 0, 0, 0, 0, 64, 200, 10, 64, 255, 1, 2, 3, 10, 0, 0, 10},
         {{qRgba(255, 0, 0, 255), qRgba(0, 128, 0, 128), qRgba(0, 0, 0, 0)},
          {qRgba(64, 10, 64, 64), qRgba(1, 2, 3, 255), qRgba(0, 0, 10, 10)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bmp = parseBitmap(c.code, losslessBody(c.format, 3, 2, c.tableSize, c.raw));
        ASSERT_TRUE(bmp);
        EXPECT_EQ(bmp->id(), 4);
        // The size is asserted before the loops so that they never read outside the image.
        ASSERT_EQ(bmp->image().size(), QSize(3, 2));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(px(*bmp, x, y), c.want[y][x])
                    << x << "," << y << " " << std::hex << px(*bmp, x, y);
    }
}

TEST(BitmapLossless, ShortBadAndOversizedDataAreErrors) {
    // Four bytes for each of 3 x 2 pixels make 24; the short variant has 23, so a single missing
    // byte must already be an error.
    Bytes pixels(4 * 3 * 2, 0x80);
    Bytes shortData(pixels.begin(), pixels.end() - 1);
    struct Case {
        const char* name;
        Bytes body;
        const char* errorPart;
    } cases[] = {
        {"short pixels", losslessBody(5, 3, 2, 0, shortData), "short"},
        {"too wide", losslessBody(5, 9000, 1, 0, pixels), "too large"},
        {"empty", losslessBody(5, 0, 5, 0, pixels), "empty"},
        {"unknown format", losslessBody(7, 3, 2, 0, pixels), "format"},
        {"not zlib",
         [] {
             // The zlib stream begins at offset 7 here. Writing 0x12 there names compression
             // method 2 where zlib requires 8, so inflating fails at the header.
             Bytes b = losslessBody(5, 3, 2, 0, Bytes(24, 1));
             b[b.size() - 8] ^= 0xff;
             b[7] = 0x12;
             return b;
         }(),
         "corrupt"},
        {"cut header", Bytes{4, 0, 5, 3}, "cut short"},
    };
    for (const Case& c : cases) {
        swf::ParseResult r = swf::parseBitmapTag(20, c.body, {});
        EXPECT_FALSE(r.character) << c.name;
        EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << c.name << ": " << r.error;
    }
    // A stream that inflates to far more than the header asks for is read only that far.
    Bytes huge(3 * 2 * 4 + 2'000'000, 0);
    auto bmp = parseBitmap(20, losslessBody(5, 3, 2, 0, huge));
    ASSERT_TRUE(bmp);
    EXPECT_EQ(px(*bmp, 2, 1), qRgb(0, 0, 0));
}

Bytes jpegBody(int code, const Bytes& image, const Bytes& alpha = {}) {
    BitWriter b;
    b.u16(5);
    // Codes 35 and 90 carry the image's length, which is how the parser finds where the alpha
    // plane begins. The other codes have no such field, so alpha is passed only with these two.
    if (code == 35 || code == 90) b.u32(static_cast<uint32_t>(image.size()));
    if (code == 90) b.u16(0);
    b.bytes(image);
    b.bytes(alpha);
    return b.take();
}

TEST(BitmapJpeg, Jpeg2CodesAndTheErroneousHeader) {
    Bytes jpeg = jpegOf(QColor(200, 30, 40));
    // An end-of-image marker and a start-of-image marker placed before the real stream. A decoder
    // that took them at face value would stop before reaching any picture, so the parser has to
    // get past them under all three codes.
    Bytes bad{0xff, 0xd9, 0xff, 0xd8};
    bad.insert(bad.end(), jpeg.begin(), jpeg.end());
    for (const Bytes& data : {jpeg, bad}) {
        for (int code : {21, 35, 90}) {
            auto bmp = parseBitmap(code, jpegBody(code, data));
            ASSERT_TRUE(bmp) << code;
            EXPECT_TRUE(near(QColor(px(*bmp, 8, 8)), QColor(200, 30, 40), 6));
            EXPECT_EQ(qAlpha(px(*bmp, 8, 8)), 255);
        }
    }
}

// Splits a whole JPEG into a tables-only stream and the image without its tables, as
// DefineBits and JPEGTables keep them.
std::pair<Bytes, Bytes> splitTables(const Bytes& jpeg) {
    Bytes tables{0xff, 0xd8}, image{0xff, 0xd8};
    size_t i = 2;
    // Walks the marker segments after the start marker. A segment's length is big-endian and
    // counts its own two bytes but not the marker, so the step is 2 + len: a length of 67 moves on
    // by 69.
    while (i + 4 <= jpeg.size() && jpeg[i] == 0xff) {
        uint8_t m = jpeg[i + 1];
        size_t len = (size_t(jpeg[i + 2]) << 8) | jpeg[i + 3];
        // Start of scan. The compressed data behind it has no length to step over, so the walk
        // ends and the remainder is copied to the image whole.
        if (m == 0xda) break;
        // 0xdb holds quantization tables and 0xc4 Huffman tables; the other segments, frame header
        // included, stay with the image.
        Bytes& to = (m == 0xdb || m == 0xc4) ? tables : image;
        to.insert(to.end(), jpeg.begin() + i, jpeg.begin() + i + 2 + len);
        i += 2 + len;
    }
    image.insert(image.end(), jpeg.begin() + i, jpeg.end());
    tables.insert(tables.end(), {0xff, 0xd9});
    return {tables, image};
}

TEST(BitmapJpeg, DefineBitsTakesTheSharedTables) {
    auto [tables, image] = splitTables(jpegOf(QColor(20, 200, 90)));
    swf::ParseEnv env;
    env.jpegTables = tables;
    auto bmp = parseBitmap(6, jpegBody(6, image), env);
    ASSERT_TRUE(bmp);
    EXPECT_TRUE(near(QColor(px(*bmp, 3, 3)), QColor(20, 200, 90), 6));
    // The same image must fail without the tables, which shows that the success above depended on
    // them.
    EXPECT_FALSE(swf::parseBitmapTag(6, jpegBody(6, image), {}).character);  // no tables
}

// A CMYK JPEG with an APP14 marker (inverted values), through libjpeg.
Bytes cmykJpeg(uint8_t c, uint8_t m, uint8_t y, uint8_t k) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    // libjpeg needs its error handler in place before the compressor is created, since creating it
    // can already report errors.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = 8;
    cinfo.image_height = 8;
    cinfo.input_components = 4;
    // Has to be set before jpeg_set_defaults, which picks the file's colour space from it.
    cinfo.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row;
    for (int i = 0; i < 8; ++i) row.insert(row.end(), {c, m, y, k});
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // The buffer and its size are final only after jpeg_finish_compress. libjpeg allocates the
    // buffer with malloc and jpeg_destroy_compress does not release it, so it is copied here and
    // then freed by hand.
    Bytes b(out, out + size);
    std::free(out);
    return b;
}

TEST(BitmapJpeg, InvertedCmyk) {
    // Inverted: 255 is no ink. No cyan, full magenta and yellow, no black: red.
    auto bmp = parseBitmap(21, jpegBody(21, cmykJpeg(255, 0, 0, 255)));
    ASSERT_TRUE(bmp);
    EXPECT_TRUE(near(QColor(px(*bmp, 4, 4)), kRed, 8)) << std::hex << px(*bmp, 4, 4);
}

TEST(BitmapJpeg, AlphaPlane) {
    Bytes jpeg = jpegOf(QColor(255, 255, 255), 4, 4);
    Bytes alpha(16, 128);
    for (int code : {35, 90}) {
        auto bmp = parseBitmap(code, jpegBody(code, jpeg, swftest::zlibCompress(alpha)));
        ASSERT_TRUE(bmp);
        EXPECT_EQ(qAlpha(px(*bmp, 1, 1)), 128);
        EXPECT_NEAR(qRed(px(*bmp, 1, 1)), 128, 2);  // premultiplied
    }
    // Half a plane: the rest stays opaque and the cut is reported.
    Bytes half(8, 0);
    // Eight bytes cover the first two rows of the 4 x 4 image, so pixel (0, 0) is transparent and
    // (3, 3) keeps 255. A bitmap and an error come back together, which is why the result is
    // unpacked here and not through parseBitmap.
    swf::ParseResult r =
        swf::parseBitmapTag(35, jpegBody(35, jpeg, swftest::zlibCompress(half)), {});
    auto bmp = std::dynamic_pointer_cast<swf::Bitmap>(r.character);
    ASSERT_TRUE(bmp);
    EXPECT_NE(r.error.find("alpha"), std::string::npos);
    EXPECT_EQ(qAlpha(px(*bmp, 0, 0)), 0);
    EXPECT_EQ(qAlpha(px(*bmp, 3, 3)), 255);
}

TEST(BitmapJpeg, PngAndGifData) {
    QImage img(2, 2, QImage::Format_ARGB32);
    img.fill(qRgba(0, 0, 255, 255));
    img.setPixel(1, 1, qRgba(0, 0, 0, 0));
    auto png = parseBitmap(21, jpegBody(21, encode(img, "png")));
    ASSERT_TRUE(png);
    EXPECT_EQ(px(*png, 0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(qAlpha(px(*png, 1, 1)), 0);
    // 1x1 GIF89a: palette red, black; one pixel of colour 0.
    Bytes gif{'G', 'I',  'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 255,  0,    0, 0,   0,
              0,   0x2c, 0,   0,   0,   0,   1, 0, 1, 0, 0,    2, 2, 0x44, 0x01, 0, 0x3b};
    auto g = parseBitmap(35, jpegBody(35, gif));
    ASSERT_TRUE(g);
    EXPECT_EQ(px(*g, 0, 0), qRgb(255, 0, 0));
}

TEST(BitmapJpeg, OversizedAndBrokenDataAreErrors) {
    Bytes jpeg = jpegOf(Qt::gray);
    Bytes wide = jpeg;
    // Looks for the baseline frame header, 0xff 0xc0. Marker, length, precision and height take 2
    // + 2 + 1 + 2 bytes, which puts the width at offsets 7 and 8; 9000 is written as 0x23, 0x28.
    // The loop bound keeps both offsets inside the data.
    for (size_t i = 2; i + 8 < wide.size(); ++i) {
        if (wide[i] == 0xff && wide[i + 1] == 0xc0) {
            wide[i + 7] = 9000 >> 8;  // frame width, big-endian
            wide[i + 8] = 9000 & 0xff;
            break;
        }
    }
    swf::ParseResult r = swf::parseBitmapTag(21, jpegBody(21, wide), {});
    EXPECT_FALSE(r.character);
    EXPECT_NE(r.error.find("too large"), std::string::npos) << r.error;
    EXPECT_FALSE(swf::parseBitmapTag(21, jpegBody(21, Bytes{1, 2, 3}), {}).character);
    // The length field claims 0x7fffffff bytes while a single one follows.
    EXPECT_FALSE(swf::parseBitmapTag(35, Bytes{5, 0, 0xff, 0xff, 0xff, 0x7f, 1}, {}).character);
    EXPECT_FALSE(swf::parseBitmapTag(2, {}, {}).character);

    // The fixed seed produces the same 300 bodies on every run, so a failure can be repeated. Four
    // bytes are overwritten, the body is cut to a random length from nothing to whole, and it goes
    // to a random bitmap code, often one with another layout. Results are ignored: the parser only
    // has to return.
    std::mt19937 rng(99);
    Bytes seed = jpegBody(35, jpeg, swftest::zlibCompress(Bytes(256, 7)));
    for (int i = 0; i < 300; ++i) {
        Bytes b = seed;
        for (int f = 0; f < 4; ++f) b[rng() % b.size()] = static_cast<uint8_t>(rng());
        b.resize(rng() % (b.size() + 1));
        swf::parseBitmapTag(std::array{6, 21, 35, 90, 20, 36}[rng() % 6], b, {});
    }
}

TEST(BitmapCharacter, DrawsAtTwentyTwipsAPixelUnderAColourTransform) {
    QImage img(2, 1, QImage::Format_ARGB32);
    img.setPixel(0, 0, qRgb(255, 0, 0));
    img.setPixel(1, 0, qRgb(0, 255, 0));
    swf::Bitmap bmp(1, img);
    // Two pixels at 20 twips each.
    EXPECT_EQ(bmp.bounds().xMax, 40);
    QImage out = render(bmp, 40, 20, {}, 0, {}, 10);  // 10 px per bitmap pixel
    EXPECT_COLOR(out, 5, 5, kRed);
    EXPECT_COLOR(out, 15, 5, kGreen);
    EXPECT_COLOR(out, 25, 5, kWhite);
    // Multipliers come first, with 256 as one, then the offsets. This one keeps blue and alpha and
    // drops red and green, so both the red and the green pixel turn black.
    swf::ColorTransform swap{0, 0, 256, 256, 0, 0, 0, 0};
    EXPECT_COLOR(render(bmp, 40, 20, swap, 0, {}, 10), 5, 5, kBlack);
    EXPECT_COLOR(render(bmp, 40, 20, swap, 0, {}, 10), 15, 5, kBlack);
    // Drawing without a transform again must give the original red, so the tint may not stick to
    // the bitmap.
    EXPECT_COLOR(render(bmp, 40, 20, {}, 0, {}, 10), 5, 5, kRed);
    // Several transforms in turn, as several tinted instances draw: each keeps its own.
    swf::ColorTransform blue{0, 0, 0, 256, 0, 0, 255, 0}, green{0, 0, 0, 256, 0, 255, 0, 0};
    // Later rounds return to transforms already drawn, so a result left over from a neighbour in
    // the list would show up as a wrong colour.
    for (int round = 0; round < 3; ++round) {
        for (auto [cx, want] : {std::pair{blue, kBlue},
                                {green, kGreen},
                                {swap, kBlack},
                                {swf::ColorTransform{0, 0, 0, 256, 255, 0, 0, 0}, kRed}})
            EXPECT_COLOR(render(bmp, 40, 20, cx, 0, {}, 10), 5, 5, want);
    }
}

}  // namespace
