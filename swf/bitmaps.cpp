#include "swf/bitmaps.h"

#include "swf/bitmap.h"
#include "swf/bitmapcodec.h"
#include "swf/bitreader.h"
#include "swf/deblock.h"

namespace swf {
namespace {

using namespace bitmapcodec;

ParseResult failure(uint16_t id, const std::string& what) {
    return {nullptr, "bitmap " + std::to_string(id) + ": " + what};
}

uint8_t expand5(unsigned v) {
    return static_cast<uint8_t>((v << 3) | (v >> 2));
}

// Premultiplied pixels must not have a colour above their alpha; broken files do.
QRgb premultipliedClamped(int a, int r, int g, int b) {
    return qRgba(std::min(r, a), std::min(g, a), std::min(b, a), a);
}

// The pixels of DefineBitsLossless (alpha false) or DefineBitsLossless2 (alpha true), whose
// alpha is premultiplied.
QImage decodeLossless(int format, int w, int h, int tableSize, bool alpha,
                      const std::vector<uint8_t>& d) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    if (img.isNull()) return img;
    const int entry = alpha ? 4 : 3;
    const size_t tableBytes = format == 3 ? size_t(tableSize) * entry : 0;
    const size_t stride = format == 3 ? (w + 3) & ~3 : format == 4 ? (w * 2 + 3) & ~3 : w * 4;
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = d.data() + tableBytes + stride * y;
        auto* dst = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            if (format == 3) {
                int i = row[x];
                const uint8_t* c = d.data() + size_t(i) * entry;
                if (i >= tableSize)
                    dst[x] = alpha ? 0 : qRgb(0, 0, 0);
                else
                    dst[x] = alpha ? premultipliedClamped(c[3], c[0], c[1], c[2])
                                   : qRgb(c[0], c[1], c[2]);
            } else if (format == 4) {
                unsigned v = (unsigned(row[2 * x]) << 8) | row[2 * x + 1];
                dst[x] = qRgb(expand5((v >> 10) & 31), expand5((v >> 5) & 31), expand5(v & 31));
            } else {
                const uint8_t* c = row + 4 * x;
                dst[x] =
                    alpha ? premultipliedClamped(c[0], c[1], c[2], c[3]) : qRgb(c[1], c[2], c[3]);
            }
        }
    }
    return img;
}

ParseResult parseLossless(bool alpha, std::span<const uint8_t> body) {
    BitReader r(body);
    uint16_t id = r.u16();
    int format = r.u8();
    int w = r.u16();
    int h = r.u16();
    int tableSize = format == 3 ? r.u8() + 1 : 0;
    if (!r.ok()) return failure(id, "header cut short");
    if (format != 3 && format != 4 && format != 5)
        return failure(id, "unknown lossless format " + std::to_string(format));
    std::string error;
    if (!checkSize(w, h, &error)) return failure(id, error);
    const size_t entry = alpha ? 4 : 3;
    const size_t stride = format == 3 ? (w + 3) & ~3 : format == 4 ? (w * 2 + 3) & ~3 : w * 4;
    const size_t expected = (format == 3 ? tableSize * entry : 0) + stride * h;
    std::vector<uint8_t> data;
    if (!inflateExact(r.rest(), expected, data, &error)) return failure(id, error);
    QImage img = decodeLossless(format, w, h, tableSize, alpha, data);
    if (img.isNull()) return failure(id, "out of memory");
    return {std::make_shared<Bitmap>(id, img), {}};
}

// The straight colour of a JPEG times a separate alpha plane. A plane cut short leaves the
// remaining pixels opaque: the picture is still worth showing.
QImage applyAlpha(const QImage& rgb, std::span<const uint8_t> zlibAlpha, std::string* warning) {
    const size_t n = size_t(rgb.width()) * rgb.height();
    std::vector<uint8_t> alpha;
    size_t have = 0;
    if (!inflateExact(zlibAlpha, n, alpha, warning, &have))
        std::fill(alpha.begin() + static_cast<ptrdiff_t>(have), alpha.end(), 255);
    QImage out(rgb.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            int a = alpha[size_t(y) * rgb.width() + x];
            QRgb p = src[x];
            dst[x] = qRgba(qRed(p) * a / 255, qGreen(p) * a / 255, qBlue(p) * a / 255, a);
        }
    }
    return out;
}

ParseResult parseJpeg(int code, std::span<const uint8_t> body, const ParseEnv& env) {
    BitReader r(body);
    uint16_t id = r.u16();
    uint32_t alphaOffset = 0;
    if (code == 35 || code == 90) alphaOffset = r.u32();
    const double deblocking = code == 90 ? r.u16() / 256.0 : 0;  // 8.8
    if (!r.ok()) return failure(id, "header cut short");
    std::span<const uint8_t> image = code == 35 || code == 90 ? r.bytes(alphaOffset) : r.rest();
    if (!r.ok()) return failure(id, "image data shorter than its alpha offset");
    std::string error;
    bool isJpeg = false;
    QImage img = decodeImageData(code == 6 ? env.jpegTables : std::span<const uint8_t>{}, image,
                                 &isJpeg, &error);
    if (img.isNull()) return failure(id, error);
    if (isJpeg) deblock(img, deblocking);
    std::string warning;
    if ((code == 35 || code == 90) && isJpeg && !r.atEnd())
        img = applyAlpha(img, r.rest(), &warning);
    auto bitmap = std::make_shared<Bitmap>(id, img);
    return {bitmap, warning.empty() ? std::string()
                                    : "bitmap " + std::to_string(id) + " alpha: " + warning};
}

}  // namespace

ParseResult parseBitmapTag(int code, std::span<const uint8_t> body, const ParseEnv& env) {
    switch (code) {
        case 6:
        case 21:
        case 35:
        case 90:
            return parseJpeg(code, body, env);
        case 20:
            return parseLossless(false, body);
        case 36:
            return parseLossless(true, body);
        default:
            return {nullptr, "tag " + std::to_string(code) + " is not a bitmap"};
    }
}

}  // namespace swf
