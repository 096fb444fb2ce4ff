#include "swf/paint.h"

#include <QPainter>
#include <algorithm>

namespace swf {

bool isIdentity(const ColorTransform& cx) {
    return cx == ColorTransform{};
}

uint8_t transformChannel(int c, int mul, int add) {
    int v = c * mul / 256 + add;
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

QColor transformColor(const Rgba& c, const ColorTransform& cx) {
    return QColor(transformChannel(c.r, cx.rMul, cx.rAdd), transformChannel(c.g, cx.gMul, cx.gAdd),
                  transformChannel(c.b, cx.bMul, cx.bAdd), transformChannel(c.a, cx.aMul, cx.aAdd));
}

QImage transformImage(const QImage& image, const ColorTransform& cx) {
    QImage straight = image.convertToFormat(QImage::Format_ARGB32);
    // Per-channel tables: 256 entries each instead of a multiply per pixel.
    uint8_t lut[4][256];
    for (int v = 0; v < 256; ++v) {
        lut[0][v] = transformChannel(v, cx.rMul, cx.rAdd);
        lut[1][v] = transformChannel(v, cx.gMul, cx.gAdd);
        lut[2][v] = transformChannel(v, cx.bMul, cx.bAdd);
        lut[3][v] = transformChannel(v, cx.aMul, cx.aAdd);
    }
    for (int y = 0; y < straight.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(straight.scanLine(y));
        for (int x = 0; x < straight.width(); ++x) {
            QRgb p = row[x];
            row[x] = qRgba(lut[0][qRed(p)], lut[1][qGreen(p)], lut[2][qBlue(p)], lut[3][qAlpha(p)]);
        }
    }
    return straight.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QTransform toQTransform(const Matrix& m) {
    return QTransform(m.a, m.b, m.c, m.d, m.tx, m.ty);
}

void applyQuality(QPainter& p, Quality q, bool smoothBitmaps) {
    p.setRenderHint(QPainter::Antialiasing, q != Quality::Low);
    p.setRenderHint(QPainter::SmoothPixmapTransform, q == Quality::High && smoothBitmaps);
}

}  // namespace swf
