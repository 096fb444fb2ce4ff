#include "swf/shapestyle.h"

#include <cmath>

#include "swf/bitmap.h"
#include "swf/bitreader.h"
#include "swf/dictionary.h"
#include "swf/paint.h"

namespace swf {
namespace {

std::shared_ptr<const Bitmap> findBitmap(const ParseEnv& env, uint16_t id) {
    if (!env.dict) return nullptr;
    return std::dynamic_pointer_cast<const Bitmap>(env.dict->get(id));
}

Gradient::Kind gradientKind(uint8_t type) {
    return type == 0x10   ? Gradient::Kind::Linear
           : type == 0x13 ? Gradient::Kind::Focal
                          : Gradient::Kind::Radial;
}

void setBitmapType(FillStyle& f, uint8_t type) {
    f.type = FillStyle::Type::Bitmap;
    f.repeat = type == 0x40 || type == 0x42;
    f.smooth = type == 0x40 || type == 0x41;
}

bool isGradientType(uint8_t t) {
    return t == 0x10 || t == 0x12 || t == 0x13;
}
bool isBitmapType(uint8_t t) {
    return t >= 0x40 && t <= 0x43;
}

Matrix lerpMatrix(const Matrix& a, const Matrix& b, double t) {
    auto mix = [t](double x, double y) { return x + (y - x) * t; };
    return {mix(a.a, b.a), mix(a.b, b.b),   mix(a.c, b.c),
            mix(a.d, b.d), mix(a.tx, b.tx), mix(a.ty, b.ty)};
}

Rgba lerpColor(const Rgba& a, const Rgba& b, double t) {
    auto mix = [t](uint8_t x, uint8_t y) {
        return static_cast<uint8_t>(std::lround(x + (y - x) * t));
    };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

void readLineFlags(BitReader& r, LineStyle& s) {
    unsigned startCap = r.ub(2);
    unsigned join = r.ub(2);
    s.hasFill = r.flag();
    s.noHScale = r.flag();
    s.noVScale = r.flag();
    s.pixelHinting = r.flag();
    r.ub(5);
    s.noClose = r.flag();
    unsigned endCap = r.ub(2);
    auto capOf = [](unsigned v) {
        return v == 1 ? LineCap::None : v == 2 ? LineCap::Square : LineCap::Round;
    };
    s.cap = capOf(startCap);
    s.endCap = capOf(endCap);
    s.join = join == 1 ? LineJoin::Bevel : join == 2 ? LineJoin::Miter : LineJoin::Round;
}

}  // namespace

bool FillStyle::read(BitReader& r, int shapeVersion, const ParseEnv& env) {
    uint8_t t = r.u8();
    if (t == 0x00) {
        type = Type::Solid;
        color = shapeVersion >= 3 ? r.rgba() : r.rgb();
    } else if (isGradientType(t)) {
        type = Type::Gradient;
        gradient.kind = gradientKind(t);
        gradient.matrix = r.matrix();
        gradient.read(r, shapeVersion >= 3);
    } else if (isBitmapType(t)) {
        setBitmapType(*this, t);
        bitmap = findBitmap(env, r.u16());
        bitmapMatrix = r.matrix();
    } else {
        r.fail();  // unknown type: the rest of the record cannot be located
    }
    prepare();
    return r.ok();
}

bool FillStyle::readMorph(BitReader& r, const ParseEnv& env, FillStyle& start, FillStyle& end) {
    uint8_t t = r.u8();
    if (t == 0x00) {
        start.type = end.type = Type::Solid;
        start.color = r.rgba();
        end.color = r.rgba();
    } else if (isGradientType(t)) {
        start.type = end.type = Type::Gradient;
        start.gradient.kind = end.gradient.kind = gradientKind(t);
        start.gradient.matrix = r.matrix();
        end.gradient.matrix = r.matrix();
        uint8_t head = r.u8();
        Gradient::Spread spread = (head >> 6) == 1   ? Gradient::Spread::Reflect
                                  : (head >> 6) == 2 ? Gradient::Spread::Repeat
                                                     : Gradient::Spread::Pad;
        start.gradient.spread = end.gradient.spread = spread;
        start.gradient.linearRgb = end.gradient.linearRgb = ((head >> 4) & 3) == 1;
        for (unsigned i = 0; i < (head & 0x0fu) && r.ok(); ++i) {
            GradientStop a, b;
            a.ratio = r.u8();
            a.color = r.rgba();
            b.ratio = r.u8();
            b.color = r.rgba();
            start.gradient.stops.push_back(a);
            end.gradient.stops.push_back(b);
        }
        if (t == 0x13) {
            start.gradient.focal = std::clamp(r.fixed8(), -1.0, 1.0);
            end.gradient.focal = std::clamp(r.fixed8(), -1.0, 1.0);
        }
    } else if (isBitmapType(t)) {
        setBitmapType(start, t);
        setBitmapType(end, t);
        start.bitmap = end.bitmap = findBitmap(env, r.u16());
        start.bitmapMatrix = r.matrix();
        end.bitmapMatrix = r.matrix();
    } else {
        r.fail();
    }
    return r.ok();
}

FillStyle FillStyle::lerp(const FillStyle& a, const FillStyle& b, double t) {
    FillStyle f = a;
    f.color = lerpColor(a.color, b.color, t);
    f.gradient = Gradient::lerp(a.gradient, b.gradient, t);
    f.bitmapMatrix = lerpMatrix(a.bitmapMatrix, b.bitmapMatrix, t);
    f.prepare();
    return f;
}

QBrush FillStyle::brush(const ColorTransform& cx) const {
    switch (type) {
        case Type::Solid:
            return QBrush(transformColor(color, cx));
        case Type::Gradient:
            return gradient.brush(cx);
        case Type::Bitmap: {
            if (!bitmap || bitmap->image().isNull()) return QBrush(Qt::NoBrush);
            QBrush b(bitmap->imageFor(cx));
            b.setTransform(toQTransform(bitmapMatrix));
            return b;
        }
        case Type::None:
            break;
    }
    return QBrush(Qt::NoBrush);
}

QBrush FillStyle::brushFor(const ColorTransform& cx) const {
    return isIdentity(cx) ? cachedBrush : brush(cx);
}

bool LineStyle::read(BitReader& r, int shapeVersion, const ParseEnv& env) {
    width = r.u16();
    if (shapeVersion < 4) {
        color = shapeVersion >= 3 ? r.rgba() : r.rgb();
        return r.ok();
    }
    readLineFlags(r, *this);
    if (join == LineJoin::Miter) miterLimit = r.fixed8();
    if (hasFill) {
        fill.read(r, shapeVersion, env);
    } else {
        color = r.rgba();
    }
    return r.ok();
}

bool LineStyle::readMorph(BitReader& r, int morphVersion, const ParseEnv& env, LineStyle& start,
                          LineStyle& end) {
    start.width = r.u16();
    end.width = r.u16();
    if (morphVersion >= 2) {
        readLineFlags(r, start);
        if (start.join == LineJoin::Miter) start.miterLimit = r.fixed8();
        uint16_t w = end.width;
        end = start;
        end.width = w;
        if (start.hasFill) {
            FillStyle::readMorph(r, env, start.fill, end.fill);
            return r.ok();
        }
    }
    start.color = r.rgba();
    end.color = r.rgba();
    return r.ok();
}

LineStyle LineStyle::lerp(const LineStyle& a, const LineStyle& b, double t) {
    LineStyle s = a;
    s.width = static_cast<uint16_t>(std::lround(a.width + (b.width - a.width) * t));
    s.color = lerpColor(a.color, b.color, t);
    if (a.hasFill) s.fill = FillStyle::lerp(a.fill, b.fill, t);
    return s;
}

bool readStyleArrays(BitReader& r, int shapeVersion, const ParseEnv& env,
                     std::vector<FillStyle>& fills, std::vector<LineStyle>& lines) {
    unsigned nFills = r.u8();
    if (nFills == 0xff && shapeVersion >= 2) nFills = r.u16();
    for (unsigned i = 0; i < nFills && r.ok(); ++i) {
        FillStyle f;
        if (f.read(r, shapeVersion, env)) fills.push_back(std::move(f));
    }
    unsigned nLines = r.u8();
    if (nLines == 0xff) nLines = r.u16();
    for (unsigned i = 0; i < nLines && r.ok(); ++i) {
        LineStyle s;
        if (s.read(r, shapeVersion, env)) lines.push_back(std::move(s));
    }
    return r.ok();
}

}  // namespace swf
