/*
 * Turns filter settings, placements, scaling grids and buttons into SWF tag bodies. The filter
 * functions return single records that begin with their kind byte, and filterList joins such
 * records behind a count, in the form both place3 and defineButton2 embed. The tag functions fill
 * a BitWriter and hand the body to the TagList, which adds the record header. A flag written early
 * has to agree with the optional field written later, because a reader has nothing else to tell it
 * which fields follow.
 */
#include "tests/swfwriter/effects.h"

#include <cstring>

namespace swftest {
namespace {

// Lengths and angle are 16.16 fixed point, so a blur of 4 becomes 0x00040000. The cast goes
// through int32_t because converting a negative double straight to an unsigned type is undefined;
// -0.5 gives 0xFFFF8000.
void geometry(BitWriter& w, const filter::Shadow& s, bool withAngle) {
    w.u32(static_cast<uint32_t>(static_cast<int32_t>(s.blurX * 65536)));
    w.u32(static_cast<uint32_t>(static_cast<int32_t>(s.blurY * 65536)));
    if (withAngle) {
        w.u32(static_cast<uint32_t>(static_cast<int32_t>(s.angle * 65536)));
        w.u32(static_cast<uint32_t>(static_cast<int32_t>(s.distance * 65536)));
    }
    w.fixed8(s.strength);
}

// Fills exactly one byte in both layouts: three flags and 5 bits of passes, or four flags and 4
// bits. Passes therefore reach 31 or 15, and higher bits are dropped. A default Shadow gives 0x21
// either way.
void flags(BitWriter& w, const filter::Shadow& s, bool withOnTop) {
    w.ub(s.inner, 1);
    w.ub(s.knockout, 1);
    w.ub(s.compositeSource, 1);
    if (withOnTop) w.ub(s.onTop, 1);
    w.ub(static_cast<uint32_t>(s.passes), withOnTop ? 4 : 5);
    w.align();
}

// Writes the float's bit pattern, low byte first: 1.0f is 0x3F800000 and comes out as 00 00 80 3F.
void f32(BitWriter& w, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    w.u32(bits);
}

}  // namespace

namespace filter {

FilterBytes dropShadow(const Shadow& s) {
    BitWriter w;
    w.u8(0);
    w.rgba(s.color);
    geometry(w, s, true);
    flags(w, s, false);
    return {w.take()};
}

FilterBytes blur(double blurX, double blurY, int passes) {
    BitWriter w;
    w.u8(1);
    w.u32(static_cast<uint32_t>(static_cast<int32_t>(blurX * 65536)));
    w.u32(static_cast<uint32_t>(static_cast<int32_t>(blurY * 65536)));
    // Passes take the upper five bits here, so one pass gives 0x08; the three low bits are
    // reserved.
    w.ub(static_cast<uint32_t>(passes), 5);
    w.ub(0, 3);
    return {w.take()};
}

FilterBytes glow(const Shadow& s) {
    BitWriter w;
    w.u8(2);
    w.rgba(s.color);
    geometry(w, s, false);
    flags(w, s, false);
    return {w.take()};
}

FilterBytes bevel(Rgba shadow, Rgba highlight, const Shadow& s) {
    BitWriter w;
    w.u8(3);
    w.rgba(shadow);
    w.rgba(highlight);
    geometry(w, s, true);
    flags(w, s, true);
    return {w.take()};
}

FilterBytes gradient(int kind, const std::vector<std::pair<uint8_t, Rgba>>& stops,
                     const Shadow& s) {
    BitWriter w;
    w.u8(static_cast<uint8_t>(kind));
    w.u8(static_cast<uint8_t>(stops.size()));
    // The format wants all colours first and then all ratios, hence two passes over the same stops
    // in the same order.
    for (auto& [ratio, color] : stops) w.rgba(color);
    for (auto& [ratio, color] : stops) w.u8(ratio);
    geometry(w, s, true);
    flags(w, s, true);
    return {w.take()};
}

FilterBytes convolution(int columns, int rows, float divisor, float bias,
                        const std::vector<float>& matrix, Rgba defaultColor, bool clamp,
                        bool preserveAlpha) {
    BitWriter w;
    w.u8(5);
    w.u8(static_cast<uint8_t>(columns));
    w.u8(static_cast<uint8_t>(rows));
    f32(w, divisor);
    f32(w, bias);
    // The number of values is not written: a reader takes columns * rows of them, so a 3 x 3
    // matrix must hold 9 floats or the fields after it shift.
    for (float v : matrix) f32(w, v);
    w.rgba(defaultColor);
    w.ub(0, 6);
    w.ub(clamp, 1);
    w.ub(preserveAlpha, 1);
    return {w.take()};
}

FilterBytes colorMatrix(const std::array<float, 20>& m) {
    BitWriter w;
    w.u8(6);
    for (float v : m) f32(w, v);
    return {w.take()};
}

}  // namespace filter

// Records carry no length of their own, so a reader finds the next one only by parsing the one
// before. The count is a single byte.
Bytes filterList(const std::vector<FilterBytes>& filters) {
    BitWriter w;
    w.u8(static_cast<uint8_t>(filters.size()));
    for (const FilterBytes& f : filters) w.bytes(f.bytes);
    return w.take();
}

void place3(TagList& t, const Place3& p) {
    BitWriter w;
    // Numeric fields are absent when negative, so 0 is a real value that gets its flag and its
    // bytes. A character with a matrix and nothing else gives 0x06.
    w.u8(static_cast<uint8_t>((p.clipDepth >= 0 ? 0x40 : 0) | (!p.name.empty() ? 0x20 : 0) |
                              (p.ratio >= 0 ? 0x10 : 0) | (p.hasCx ? 0x08 : 0) |
                              (p.hasMatrix ? 0x04 : 0) | (p.charId >= 0 ? 0x02 : 0) |
                              (p.move ? 0x01 : 0)));
    w.u8(static_cast<uint8_t>((p.background ? 0x40 : 0) | (p.visible >= 0 ? 0x20 : 0) |
                              (p.hasImage ? 0x10 : 0) | (!p.className.empty() ? 0x08 : 0) |
                              (p.cacheAsBitmap >= 0 ? 0x04 : 0) | (p.blend >= 0 ? 0x02 : 0) |
                              (!p.filters.empty() ? 0x01 : 0)));
    w.u16(p.depth);
    if (!p.className.empty()) w.string(p.className);
    if (p.charId >= 0) w.u16(static_cast<uint16_t>(p.charId));
    if (p.hasMatrix) w.matrix(p.matrix);
    if (p.hasCx) w.cxform(p.cx, true);
    if (p.ratio >= 0) w.u16(static_cast<uint16_t>(p.ratio));
    if (!p.name.empty()) w.string(p.name);
    if (p.clipDepth >= 0) w.u16(static_cast<uint16_t>(p.clipDepth));
    // Filters, blend mode, caching, visibility and background follow the older fields in this
    // fixed order, which differs from the order of their flag bits.
    if (!p.filters.empty()) w.bytes(filterList(p.filters));
    if (p.blend >= 0) w.u8(static_cast<uint8_t>(p.blend));
    if (p.cacheAsBitmap >= 0) w.u8(static_cast<uint8_t>(p.cacheAsBitmap));
    if (p.visible >= 0) w.u8(static_cast<uint8_t>(p.visible));
    if (p.background) w.rgba(*p.background);
    t.tag(70, w.data());
}

void defineScalingGrid(TagList& t, uint16_t charId, const Rect& grid) {
    BitWriter w;
    w.u16(charId);
    w.rect(grid);
    t.tag(78, w.data());
}

void defineButton2(TagList& t, uint16_t id, const std::vector<ButtonRecord2>& records) {
    BitWriter w;
    w.u16(id);
    w.u8(0);
    w.u16(0);  // no actions
    for (const ButtonRecord2& r : records) {
        // The low bits are the button states; 0x10 announces filters and 0x20 a blend mode. State
        // 1 with both gives 0x31.
        w.u8(static_cast<uint8_t>(r.states | (r.filters.empty() ? 0 : 0x10) |
                                  (r.blend >= 0 ? 0x20 : 0)));
        w.u16(r.charId);
        w.u16(r.depth);
        w.matrix(r.matrix);
        w.cxform(r.cx, true);
        if (!r.filters.empty()) w.bytes(filterList(r.filters));
        if (r.blend >= 0) w.u8(static_cast<uint8_t>(r.blend));
    }
    // A zero byte ends the records, so a record whose flag byte came out as 0 would be taken for
    // the end.
    w.u8(0);
    t.longTag(34, w.data());
}

// Uses the same record type as defineButton2, but cx, filters and blend have no place in this tag
// and are ignored.
void defineButton1(TagList& t, uint16_t id, const std::vector<ButtonRecord2>& records) {
    BitWriter w;
    w.u16(id);
    for (const ButtonRecord2& r : records) {
        w.u8(r.states);
        w.u16(r.charId);
        w.u16(r.depth);
        w.matrix(r.matrix);
    }
    w.u8(0);
    w.u8(0);  // no actions: ActionEndFlag
    t.longTag(7, w.data());
}

void defineButtonCxform(TagList& t, uint16_t buttonId, const swf::ColorTransform& cx) {
    BitWriter w;
    w.u16(buttonId);
    // This tag's transform has no alpha terms, so aMul and aAdd are not written.
    w.cxform(cx, false);
    t.tag(23, w.data());
}

}  // namespace swftest
