#include "swf/deblock.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace swf {
namespace {

// Four pixels across one block border, p1 p0 | q0 q1, one channel: the step between p0 and
// q0 spread over the four when it is small and both sides are flat.
void smooth(uint8_t* p1, uint8_t* p0, uint8_t* q0, uint8_t* q1, int limit) {
    const int a = *p1, b = *p0, c = *q0, d = *q1;
    const int step = c - b;
    if (step == 0 || std::abs(step) >= limit) return;
    if (std::abs(b - a) * 2 >= limit || std::abs(d - c) * 2 >= limit) return;
    auto put = [](uint8_t* px, int v) { *px = static_cast<uint8_t>(std::clamp(v, 0, 255)); };
    put(p0, b + step * 3 / 8);
    put(q0, c - step * 3 / 8);
    put(p1, a + step / 8);
    put(q1, d - step / 8);
}

}  // namespace

void deblock(QImage& image, double strength) {
    if (strength <= 0 || image.isNull()) return;
    if (image.format() != QImage::Format_ARGB32 && image.format() != QImage::Format_RGB32 &&
        image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_RGB32);
    const int limit = static_cast<int>(std::lround(std::min(strength, 4.0) * 24));
    const int w = image.width(), h = image.height();
    // Borders between columns of blocks: x = 8, 16, ...
    for (int y = 0; y < h; ++y) {
        uint8_t* row = image.scanLine(y);
        for (int x = 8; x + 1 < w; x += 8)
            for (int c = 0; c < 3; ++c)
                smooth(row + (x - 2) * 4 + c, row + (x - 1) * 4 + c, row + x * 4 + c,
                       row + (x + 1) * 4 + c, limit);
    }
    // Between rows of blocks.
    for (int y = 8; y + 1 < h; y += 8) {
        uint8_t *r0 = image.scanLine(y - 2), *r1 = image.scanLine(y - 1), *r2 = image.scanLine(y),
                *r3 = image.scanLine(y + 1);
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                smooth(r0 + x * 4 + c, r1 + x * 4 + c, r2 + x * 4 + c, r3 + x * 4 + c, limit);
    }
}

}  // namespace swf
