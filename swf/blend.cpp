#include "swf/blend.h"

#include <algorithm>
#include <cstdint>

namespace swf {
namespace {

// The modes the painter composites itself.
bool qtMode(BlendMode mode, QPainter::CompositionMode& out) {
    switch (mode) {
        case BlendMode::Normal:
        case BlendMode::Layer:
            out = QPainter::CompositionMode_SourceOver;
            return true;
        case BlendMode::Multiply:
            out = QPainter::CompositionMode_Multiply;
            return true;
        case BlendMode::Screen:
            out = QPainter::CompositionMode_Screen;
            return true;
        case BlendMode::Lighten:
            out = QPainter::CompositionMode_Lighten;
            return true;
        case BlendMode::Darken:
            out = QPainter::CompositionMode_Darken;
            return true;
        case BlendMode::Difference:
            out = QPainter::CompositionMode_Difference;
            return true;
        case BlendMode::Add:
            out = QPainter::CompositionMode_Plus;
            return true;
        case BlendMode::Alpha:
            out = QPainter::CompositionMode_DestinationIn;
            return true;
        case BlendMode::Erase:
            out = QPainter::CompositionMode_DestinationOut;
            return true;
        case BlendMode::Overlay:
            out = QPainter::CompositionMode_Overlay;
            return true;
        case BlendMode::HardLight:
            out = QPainter::CompositionMode_HardLight;
            return true;
        case BlendMode::Subtract:
        case BlendMode::Invert:
            break;
    }
    return false;
}

// One premultiplied channel of subtract or invert (0..255): the separable blend of source s
// (alpha sa) over backdrop d (alpha da), B applied where both are there.
int separable(BlendMode mode, int s, int sa, int d, int da) {
    // Straight colours for the blend function itself.
    int cs = sa ? s * 255 / sa : 0, cd = da ? d * 255 / da : 0;
    int b = mode == BlendMode::Subtract ? std::max(0, cd - cs) : 255 - cd;
    int v = s * (255 - da) + d * (255 - sa) + sa * da / 255 * b;
    return std::clamp((v + 127) / 255, 0, 255);
}

// Subtract and invert: the backdrop under the layer blended in software, then put back
// through the painter so its clip still holds.
void blendBySoftware(QPainter& p, const QImage& layer, QPoint at, BlendMode mode) {
    auto* device = dynamic_cast<QImage*>(p.device());
    if (!device) return;
    // Only what the painter may change is read: tiles on other threads own the rest.
    QRect r = QRect(at, layer.size()) & device->rect();
    if (p.hasClipping()) r &= p.clipBoundingRect().toAlignedRect();
    if (r.isEmpty()) return;
    QImage out = device->copy(r).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < r.height(); ++y) {
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        auto* src = reinterpret_cast<const QRgb*>(layer.constScanLine(y + r.y() - at.y()));
        for (int x = 0; x < r.width(); ++x) {
            QRgb s = src[x + r.x() - at.x()], d = dst[x];
            int sa = qAlpha(s), da = qAlpha(d);
            if (sa == 0) continue;
            int a = sa + da - sa * da / 255;
            dst[x] = qRgba(std::min(a, separable(mode, qRed(s), sa, qRed(d), da)),
                           std::min(a, separable(mode, qGreen(s), sa, qGreen(d), da)),
                           std::min(a, separable(mode, qBlue(s), sa, qBlue(d), da)), a);
        }
    }
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(r.topLeft(), out);
}

}  // namespace

void blendLayer(QPainter& p, const QImage& layer, QPoint at, BlendMode mode) {
    QPainter::CompositionMode qt;
    if (qtMode(mode, qt)) {
        p.setCompositionMode(qt);
        p.drawImage(at, layer);
    } else {
        blendBySoftware(p, layer, at, mode);
    }
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

namespace {

// The four channels of a pixel spread over 16-bit lanes, and back.
constexpr uint64_t kLanes = 0x00ff00ff00ff00ffULL;
uint64_t spread(uint32_t px) {
    return (uint64_t{px} | (uint64_t{px} << 24)) & kLanes;
}
uint32_t gather(uint64_t lanes) {
    return static_cast<uint32_t>(lanes) | static_cast<uint32_t>(lanes >> 24);
}

// Each channel times an alpha, rounded as Qt's raster engine does.
uint64_t byteMul(uint64_t lanes, uint32_t a) {
    const uint64_t t = lanes * a;
    return ((t + ((t >> 8) & kLanes) + 0x0080008000800080ULL) >> 8) & kLanes;
}

}  // namespace

void blendThroughMask(QImage& device, QPoint at, const QImage& layer, const QImage& mask) {
    const int w = layer.width(), h = layer.height();
    for (int y = 0; y < h; ++y) {
        auto* d = reinterpret_cast<uint32_t*>(device.scanLine(at.y() + y)) + at.x();
        const auto* l = reinterpret_cast<const uint32_t*>(layer.constScanLine(y));
        const auto* m = reinterpret_cast<const uint32_t*>(mask.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const uint32_t in = m[x] >> 24;
            // Times 255 a channel stays what it is, times 0 it is 0.
            if (in == 0) continue;
            if (in == 255) {
                d[x] = l[x];
                continue;
            }
            uint64_t sum = byteMul(spread(d[x]), 255 - in) + byteMul(spread(l[x]), in);
            const uint64_t over = (sum >> 8) & 0x0001000100010001ULL;  // the sum passed 255
            d[x] = gather((sum | (over * 0xff)) & kLanes);
        }
    }
}

}  // namespace swf
