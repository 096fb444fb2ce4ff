/*
 * Writes whole SWF movies, from single bits up to the compressed file. BitWriter packs the fields;
 * the style writers, ShapeBuilder and the placement code build tag bodies with it, and
 * TagList::append puts the record header in front. The act functions make the action bytes that
 * doAction wraps. SwfWriter adds definition tags, and finish puts the movie header before the
 * collected tags. Tags stand in the file in call order, so a character must be defined before it
 * is placed, and end must be called before finish, which writes the tags as they stand.
 */
#include "tests/swfwriter/swfwriter.h"

#include <lzma.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace swftest {

// ---- BitWriter ----

void BitWriter::ub(uint32_t value, unsigned bits) {
    // Bits go in from the highest down: ub(5, 3) adds 1, 0, 1. Bits of the value above `bits` are
    // dropped, and a width of 0 writes nothing.
    for (unsigned i = bits; i-- > 0;) {
        cur_ = static_cast<uint8_t>((cur_ << 1) | ((value >> i) & 1u));
        if (++used_ == 8) {
            out_.push_back(cur_);
            cur_ = 0;
            used_ = 0;
        }
    }
}

// Keeps the low bits of the two's complement form, so -1 in 3 bits is 111. The caller picks a wide
// enough width, usually with signedBits.
void BitWriter::sb(int32_t value, unsigned bits) {
    ub(static_cast<uint32_t>(value), bits);
}

// 16.16 fixed point: 0.5 becomes 32768, which needs 17 bits with its sign.
void BitWriter::fb(double value, unsigned bits) {
    sb(static_cast<int32_t>(std::lround(value * 65536.0)), bits);
}

// Pads an unfinished byte with zeros at its low end, so the bits 101 become 0xA0. On a byte
// boundary it does nothing, so repeated calls are harmless.
void BitWriter::align() {
    if (used_ > 0) {
        out_.push_back(static_cast<uint8_t>(cur_ << (8 - used_)));
        cur_ = 0;
        used_ = 0;
    }
}

// Whole-byte fields start on a byte boundary. The wider writers below are built on this one and
// inherit the alignment.
void BitWriter::u8(uint8_t v) {
    align();
    out_.push_back(v);
}

// Low byte first: 0x1234 is written as 34 12. Bit fields from ub run the other way, high bit
// first.
void BitWriter::u16(uint16_t v) {
    u8(static_cast<uint8_t>(v & 0xff));
    u8(static_cast<uint8_t>(v >> 8));
}

void BitWriter::u32(uint32_t v) {
    u16(static_cast<uint16_t>(v & 0xffff));
    u16(static_cast<uint16_t>(v >> 16));
}

// Signed 8.8 fixed point: -0.5 becomes -128, written as 80 FF.
void BitWriter::fixed8(double v) {
    u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 256))));
}

// The closing zero is the only mark of the end, so a zero inside the string would cut it short for
// a reader.
void BitWriter::string(const std::string& s) {
    align();
    out_.insert(out_.end(), s.begin(), s.end());
    out_.push_back(0);
}

void BitWriter::bytes(std::span<const uint8_t> b) {
    align();
    out_.insert(out_.end(), b.begin(), b.end());
}

// Seven bits a byte, lowest group first, with the top bit set while more follow: 300 gives AC 02.
// The do loop makes 0 still write one byte.
void BitWriter::encodedU32(uint32_t v) {
    do {
        uint8_t b = v & 0x7f;
        v >>= 7;
        u8(v ? (b | 0x80) : b);
    } while (v);
}

// The smallest two's complement width that holds v: 0 and -1 need 1 bit, 1 and -2 need 2, and 100
// needs 8. It never returns 0.
unsigned signedBits(int32_t v) {
    unsigned n = 1;
    while (n < 32 && (v < -(int64_t(1) << (n - 1)) || v >= (int64_t(1) << (n - 1)))) ++n;
    return n;
}

// Width of an unsigned value: 0 needs no bits, 3 needs 2 and 4 needs 3. Testing n < 32 first
// avoids a shift by the full width.
unsigned unsignedBits(uint32_t v) {
    unsigned n = 0;
    while (n < 32 && (v >> n) != 0) ++n;
    return n;
}

void BitWriter::rect(const swf::Rect& r) {
    align();
    // All four edges share one width, set by the widest. For 0..2000 by 0..1000 that is 12 bits,
    // so 5 + 48 bits pad out to 7 bytes.
    unsigned n =
        std::max({signedBits(r.xMin), signedBits(r.xMax), signedBits(r.yMin), signedBits(r.yMax)});
    ub(n, 5);
    sb(r.xMin, n);
    sb(r.xMax, n);
    sb(r.yMin, n);
    sb(r.yMax, n);
    align();
}

static int32_t toFixed(double v) {
    return static_cast<int32_t>(std::lround(v * 65536.0));
}

// Scale and rotation are left out when they are those of the identity, while the translation width
// is written in all cases. The identity matrix is a single zero byte.
void BitWriter::matrix(const swf::Matrix& m) {
    align();
    bool hasScale = m.a != 1 || m.d != 1;
    ub(hasScale, 1);
    if (hasScale) {
        // The width is measured on the same rounded 16.16 values that fb writes, so no significant
        // bit is lost. If either scale differs from 1, both are stored.
        unsigned n = std::max(signedBits(toFixed(m.a)), signedBits(toFixed(m.d)));
        ub(n, 5);
        fb(m.a, n);
        fb(m.d, n);
    }
    bool hasRotate = m.b != 0 || m.c != 0;
    ub(hasRotate, 1);
    if (hasRotate) {
        unsigned n = std::max(signedBits(toFixed(m.b)), signedBits(toFixed(m.c)));
        ub(n, 5);
        fb(m.b, n);
        fb(m.c, n);
    }
    int32_t tx = static_cast<int32_t>(std::lround(m.tx));
    int32_t ty = static_cast<int32_t>(std::lround(m.ty));
    // signedBits gives at least 1, so a zero translation is picked out here to get width 0 and no
    // value bits.
    unsigned n = (tx == 0 && ty == 0) ? 0 : std::max(signedBits(tx), signedBits(ty));
    ub(n, 5);
    sb(tx, n);
    sb(ty, n);
    align();
}

void BitWriter::rgb(const swf::Rgba& c) {
    u8(c.r);
    u8(c.g);
    u8(c.b);
}

void BitWriter::rgba(const swf::Rgba& c) {
    rgb(c);
    u8(c.a);
}

// Factors are in 1/256 steps, so 256 leaves a channel unchanged. With withAlpha false, the alpha
// terms neither set a flag nor get written.
void BitWriter::cxform(const swf::ColorTransform& cx, bool withAlpha) {
    align();
    bool hasMul =
        cx.rMul != 256 || cx.gMul != 256 || cx.bMul != 256 || (withAlpha && cx.aMul != 256);
    bool hasAdd = cx.rAdd || cx.gAdd || cx.bAdd || (withAlpha && cx.aAdd);
    std::vector<int32_t> vals;
    // The factors come before the added terms, although the flag for the added terms is written
    // first.
    if (hasMul) vals.insert(vals.end(), {cx.rMul, cx.gMul, cx.bMul});
    if (hasMul && withAlpha) vals.push_back(cx.aMul);
    if (hasAdd) vals.insert(vals.end(), {cx.rAdd, cx.gAdd, cx.bAdd});
    if (hasAdd && withAlpha) vals.push_back(cx.aAdd);
    unsigned n = 1;
    for (int32_t v : vals) n = std::max(n, signedBits(v));
    ub(hasAdd, 1);
    ub(hasMul, 1);
    // The shared width has only 4 bits, so values must fit in 15 signed bits. An identity
    // transform has no values and comes out as 0x04.
    ub(n, 4);
    for (int32_t v : vals) sb(v, n);
    align();
}

// Pads the last byte and returns a reference to the writer's own buffer, so the writer must
// outlive its use and further writes change it.
const Bytes& BitWriter::data() {
    align();
    return out_;
}

// Moves the buffer out without copying, which makes this the last call on a writer.
Bytes BitWriter::take() {
    align();
    return std::move(out_);
}

// ---- styles ----

Fill Fill::solid(swf::Rgba c) {
    Fill f;
    f.color = c;
    return f;
}

Fill Fill::linear(swf::Matrix m, std::vector<std::pair<uint8_t, swf::Rgba>> stops) {
    Fill f;
    f.kind = Linear;
    f.matrix = m;
    f.stops = std::move(stops);
    return f;
}

Fill Fill::radial(swf::Matrix m, std::vector<std::pair<uint8_t, swf::Rgba>> stops) {
    Fill f = linear(m, std::move(stops));
    f.kind = Radial;
    return f;
}

Fill Fill::bitmap(uint16_t id, swf::Matrix m, Kind kind) {
    Fill f;
    f.kind = kind;
    f.bitmapId = id;
    f.matrix = m;
    return f;
}

// Shapes before version 3 store colours without alpha, so it is dropped there.
static void writeColor(BitWriter& w, const swf::Rgba& c, int version) {
    if (version >= 3)
        w.rgba(c);
    else
        w.rgb(c);
}

void writeFill(BitWriter& w, const Fill& f, int version) {
    // The enum's value goes out as it is, so the Kind constants must equal the file's type codes.
    w.u8(f.kind);
    switch (f.kind) {
        case Fill::Solid:
            writeColor(w, f.color, version);
            break;
        case Fill::Linear:
        case Fill::Radial:
        case Fill::Focal:
            w.matrix(f.matrix);
            // Spread, interpolation and the stop count share one byte, which limits a gradient to
            // 15 stops. Before version 4 the upper four bits are written as zero.
            w.ub(version >= 4 ? f.spread : 0, 2);
            w.ub(version >= 4 ? f.interpolation : 0, 2);
            w.ub(static_cast<uint32_t>(f.stops.size()), 4);
            for (auto& [ratio, color] : f.stops) {
                w.u8(ratio);
                writeColor(w, color, version);
            }
            if (f.kind == Fill::Focal) w.fixed8(f.focal);
            break;
        default:
            w.u16(f.bitmapId);
            w.matrix(f.matrix);
            break;
    }
}

void writeLine(BitWriter& w, const Line& l, int version) {
    w.u16(l.width);
    if (version < 4 || !l.style2) {
        writeColor(w, l.color, version);
        return;
    }
    // These fields add up to two full bytes, so what follows starts on a byte boundary.
    w.ub(l.startCap, 2);
    w.ub(l.joint, 2);
    w.ub(l.hasFill, 1);
    w.ub(0, 1);  // noHScale
    w.ub(0, 1);  // noVScale
    w.ub(0, 1);  // pixelHinting
    w.ub(0, 5);
    w.ub(l.noClose, 1);
    w.ub(l.endCap, 2);
    // A reader expects a miter limit only after joint 2, and then either a fill or a colour, never
    // both.
    if (l.joint == 2) w.fixed8(l.miterLimit);
    if (l.hasFill)
        writeFill(w, l.fill, version);
    else
        w.rgba(l.color);
}

// ---- ShapeBuilder ----

int ShapeBuilder::addFill(const Fill& f) {
    // The size after adding is the new style's index. Indices start at 1 because 0 means no style
    // in a shape record.
    fills_.push_back(f);
    return static_cast<int>(fills_.size());
}

int ShapeBuilder::addLine(const Line& l) {
    lines_.push_back(l);
    return static_cast<int>(lines_.size());
}

// Style and move calls in a row share one record, so fill1(1).line(1).moveTo(0, 0) makes a single
// change record. An edge in between starts a new one. The reference holds only until records_
// grows.
ShapeBuilder::Record& ShapeBuilder::styleRecord() {
    if (records_.empty() || records_.back().kind != Record::Style)
        records_.push_back(Record{Record::Style});
    return records_.back();
}

ShapeBuilder& ShapeBuilder::moveTo(int32_t x, int32_t y) {
    Record& r = styleRecord();
    r.move = true;
    r.x = x;
    r.y = y;
    return *this;
}

// Edges keep absolute end points; writeRecords turns them into differences once the order is
// final.
ShapeBuilder& ShapeBuilder::lineTo(int32_t x, int32_t y) {
    Record r{Record::Straight};
    r.x = x;
    r.y = y;
    records_.push_back(r);
    return *this;
}

ShapeBuilder& ShapeBuilder::curveTo(int32_t cx, int32_t cy, int32_t x, int32_t y) {
    Record r{Record::Curve};
    r.cx = cx;
    r.cy = cy;
    r.x = x;
    r.y = y;
    records_.push_back(r);
    return *this;
}

ShapeBuilder& ShapeBuilder::fill0(int index) {
    styleRecord().fill0 = index;
    return *this;
}

ShapeBuilder& ShapeBuilder::fill1(int index) {
    styleRecord().fill1 = index;
    return *this;
}

ShapeBuilder& ShapeBuilder::line(int index) {
    styleRecord().line = index;
    return *this;
}

// The corners run clockwise on screen, which puts the inside on the right of each edge, the side
// fill1 paints. A lineIndex of 0 leaves the line style as it was and does not clear it.
ShapeBuilder& ShapeBuilder::rect(const swf::Rect& r, int fill, int lineIndex) {
    fill1(fill);
    if (lineIndex) line(lineIndex);
    moveTo(r.xMin, r.yMin);
    lineTo(r.xMax, r.yMin);
    lineTo(r.xMax, r.yMax);
    lineTo(r.xMin, r.yMax);
    lineTo(r.xMin, r.yMin);
    return *this;
}

static void writeStyleArrayCount(BitWriter& w, size_t n, int version) {
    // The byte 0xff announces a 16-bit count, so 255 itself needs the long form: 300 becomes FF 2C
    // 01. Version 1 has only the single byte.
    if (n >= 0xff && version >= 2) {
        w.u8(0xff);
        w.u16(static_cast<uint16_t>(n));
    } else {
        w.u8(static_cast<uint8_t>(n));
    }
}

// Writes the records in order while px, py follow the pen, since edges are stored relative to
// where the last one ended. A negative style index means unchanged and is left out; 0 is written
// and switches the style off.
void ShapeBuilder::writeRecords(BitWriter& w, unsigned fillBits, unsigned lineBits) const {
    int32_t px = 0, py = 0;
    for (const Record& r : records_) {
        if (r.kind == Record::Style) {
            w.ub(0, 1);
            w.ub(0, 1);  // no new styles
            w.ub(r.line >= 0, 1);
            w.ub(r.fill1 >= 0, 1);
            w.ub(r.fill0 >= 0, 1);
            w.ub(r.move, 1);
            if (r.move) {
                // A move is measured from the shape's origin, not from the pen, so the absolute
                // point goes out as it is.
                unsigned n = std::max(signedBits(r.x), signedBits(r.y));
                w.ub(n, 5);
                w.sb(r.x, n);
                w.sb(r.y, n);
                px = r.x;
                py = r.y;
            }
            // The indices go fill0, fill1, line, the reverse of their flags above.
            if (r.fill0 >= 0) w.ub(static_cast<uint32_t>(r.fill0), fillBits);
            if (r.fill1 >= 0) w.ub(static_cast<uint32_t>(r.fill1), fillBits);
            if (r.line >= 0) w.ub(static_cast<uint32_t>(r.line), lineBits);
        } else if (r.kind == Record::Straight) {
            int32_t dx = r.x - px, dy = r.y - py;
            // The width is stored less 2 in four bits, hence the minimum of 2 and a maximum of 17.
            // A step of (100, 0) needs 8 bits and stores 6.
            unsigned n = std::max({signedBits(dx), signedBits(dy), 2u});
            w.ub(1, 1);
            w.ub(1, 1);
            w.ub(n - 2, 4);
            w.ub(1, 1);  // general line
            w.sb(dx, n);
            w.sb(dy, n);
            px = r.x;
            py = r.y;
        } else {
            // The control point is relative to the pen and the end point relative to the control
            // point. From (0, 0) by (10, 0) to (10, 10) the stored values are 10, 0, 0, 10.
            int32_t cdx = r.cx - px, cdy = r.cy - py, adx = r.x - r.cx, ady = r.y - r.cy;
            unsigned n =
                std::max({signedBits(cdx), signedBits(cdy), signedBits(adx), signedBits(ady), 2u});
            w.ub(1, 1);
            w.ub(0, 1);
            w.ub(n - 2, 4);
            w.sb(cdx, n);
            w.sb(cdy, n);
            w.sb(adx, n);
            w.sb(ady, n);
            px = r.x;
            py = r.y;
        }
    }
    // Six zero bits read as a style record that changes nothing, which is the end mark. A Style
    // record must therefore set at least one field.
    w.ub(0, 6);  // end of shape
    w.align();
}

Bytes ShapeBuilder::shapeWithStyle(int version) const {
    BitWriter w;
    writeStyleArrayCount(w, fills_.size(), version);
    for (const Fill& f : fills_) writeFill(w, f, version);
    writeStyleArrayCount(w, lines_.size(), version);
    for (const Line& l : lines_) writeLine(w, l, version);
    // An index can equal the count, so the width comes from the count itself: three fills need 2
    // bits for the indices 0 to 3.
    unsigned fillBits = unsignedBits(static_cast<uint32_t>(fills_.size()));
    unsigned lineBits = unsignedBits(static_cast<uint32_t>(lines_.size()));
    w.ub(fillBits, 4);
    w.ub(lineBits, 4);
    writeRecords(w, fillBits, lineBits);
    return w.take();
}

// The form glyphs use, with no style arrays: one fill bit and no line bits, so the fill indices
// can be just 0 and 1.
Bytes ShapeBuilder::shapeOnly() const {
    BitWriter w;
    w.ub(1, 4);
    w.ub(0, 4);
    writeRecords(w, 1, 0);
    return w.take();
}

// For callers that write the styles elsewhere, as defineMorphShape does; the widths given must
// hold the indices used in the records.
Bytes ShapeBuilder::edges(unsigned fillBits, unsigned lineBits) const {
    BitWriter w;
    w.ub(fillBits, 4);
    w.ub(lineBits, 4);
    writeRecords(w, fillBits, lineBits);
    return w.take();
}

// ---- Place ----

Place Place::at(uint16_t depth, uint16_t charId) {
    Place p;
    p.depth = depth;
    p.charId = charId;
    return p;
}

Place Place::at(uint16_t depth, uint16_t charId, const swf::Matrix& m) {
    Place p = at(depth, charId);
    p.hasMatrix = true;
    p.matrix = m;
    return p;
}

// With the move flag and no character set, the tag changes the object already at that depth.
Place Place::moveTo(uint16_t depth, const swf::Matrix& m) {
    Place p;
    p.depth = depth;
    p.move = true;
    p.hasMatrix = true;
    p.matrix = m;
    return p;
}

// ---- TagList ----

// The record header: code and length in one word, a length of 0x3f meaning a 32-bit length
// follows.
void TagList::append(int code, std::span<const uint8_t> body, bool longHeader) {
    BitWriter w;
    // The code sits above six length bits: tag 26 with 10 bytes gives 0x068A, and with a long
    // header 0x06BF.
    w.u16(static_cast<uint16_t>((code << 6) | (longHeader ? 0x3f : body.size())));
    if (longHeader) w.u32(static_cast<uint32_t>(body.size()));
    w.bytes(body);
    const Bytes& b = w.data();
    out_.insert(out_.end(), b.begin(), b.end());
}

void TagList::tag(int code, std::span<const uint8_t> body) {
    // 62 bytes is the longest body for the short header, because 63 is the mark itself.
    append(code, body, body.size() >= 0x3f);
}

void TagList::longTag(int code, std::span<const uint8_t> body) {
    append(code, body, true);
}

void TagList::showFrame() {
    tag(1, {});
    // This count is what defineSprite writes and finish uses by default, so frames are to be added
    // here and not through tag(1, ...).
    ++frames_;
}

void TagList::end() {
    tag(0, {});
}

// The order is fixed by the format, and each condition has to match the one in placeFlags;
// changing one without the other shifts all later fields.
static void writePlaceFields(BitWriter& w, const Place& p) {
    if (p.charId >= 0) w.u16(static_cast<uint16_t>(p.charId));
    if (p.hasMatrix) w.matrix(p.matrix);
    if (p.hasCx) w.cxform(p.cx, true);
    if (p.ratio >= 0) w.u16(static_cast<uint16_t>(p.ratio));
    if (!p.name.empty()) w.string(p.name);
    if (p.clipDepth >= 0) w.u16(static_cast<uint16_t>(p.clipDepth));
}

static uint8_t placeFlags(const Place& p) {
    return static_cast<uint8_t>((p.clipDepth >= 0 ? 0x40 : 0) | (!p.name.empty() ? 0x20 : 0) |
                                (p.ratio >= 0 ? 0x10 : 0) | (p.hasCx ? 0x08 : 0) |
                                (p.hasMatrix ? 0x04 : 0) | (p.charId >= 0 ? 0x02 : 0) |
                                (p.move ? 0x01 : 0));
}

void TagList::place2(const Place& p) {
    BitWriter w;
    w.u8(placeFlags(p));
    w.u16(p.depth);
    writePlaceFields(w, p);
    tag(26, w.data());
}

void TagList::place3(const Place& p) {
    BitWriter w;
    w.u8(placeFlags(p));
    // Visibility is the one field of the second flag byte used here. Its value follows all the
    // shared fields.
    w.u8(p.visible >= 0 ? 0x20 : 0);
    w.u16(p.depth);
    writePlaceFields(w, p);
    if (p.visible >= 0) w.u8(static_cast<uint8_t>(p.visible));
    tag(70, w.data());
}

void TagList::place1(uint16_t charId, uint16_t depth, const swf::Matrix& m) {
    BitWriter w;
    w.u16(charId);
    w.u16(depth);
    w.matrix(m);
    tag(4, w.data());
}

void TagList::remove1(uint16_t charId, uint16_t depth) {
    BitWriter w;
    w.u16(charId);
    w.u16(depth);
    tag(5, w.data());
}

void TagList::remove2(uint16_t depth) {
    BitWriter w;
    w.u16(depth);
    tag(28, w.data());
}

void TagList::frameLabel(const std::string& name) {
    BitWriter w;
    w.string(name);
    tag(43, w.data());
}

void TagList::doAction(std::span<const uint8_t> actions) {
    Bytes body(actions.begin(), actions.end());
    // The zero is the end action, so the bytes passed in come without it.
    body.push_back(0);
    tag(12, body);
}

void TagList::setBackground(swf::Rgba c) {
    BitWriter w;
    w.rgb(c);
    tag(9, w.data());
}

// ---- actions ----

namespace act {

Bytes raw(uint8_t code, std::span<const uint8_t> data) {
    BitWriter w;
    w.u8(code);
    // Only actions from 0x80 up carry a length and data. Below that the code stands alone and
    // `data` is ignored.
    if (code >= 0x80) {
        w.u16(static_cast<uint16_t>(data.size()));
        w.bytes(data);
    }
    return w.take();
}

Bytes stop() {
    return raw(0x07);
}
Bytes play() {
    return raw(0x06);
}
Bytes nextFrame() {
    return raw(0x04);
}
Bytes prevFrame() {
    return raw(0x05);
}

Bytes gotoFrame(uint16_t frame0) {
    BitWriter w;
    w.u16(frame0);
    return raw(0x81, w.data());
}

namespace {
Bytes withString(uint8_t code, const std::string& s) {
    BitWriter w;
    w.string(s);
    return raw(code, w.data());
}
}  // namespace

Bytes gotoLabel(const std::string& label) {
    return withString(0x8c, label);
}

Bytes pushNumber(double v) {
    BitWriter w;
    // Whole numbers in the 32-bit range are pushed as integers (type 7), others as doubles (type
    // 6). NaN fails the first test and infinity the second, so both go as doubles; -0.0 becomes
    // integer 0.
    if (v == std::floor(v) && std::fabs(v) < 2147483647.0) {
        w.u8(7);
        w.u32(static_cast<uint32_t>(static_cast<int32_t>(v)));
    } else {
        // AVM1 doubles keep their high word first.
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        w.u8(6);
        // Each half is still low byte first: 1.5 is 0x3FF8000000000000 and comes out as 00 00 F8
        // 3F 00 00 00 00.
        w.u32(static_cast<uint32_t>(bits >> 32));
        w.u32(static_cast<uint32_t>(bits));
    }
    return raw(0x96, w.data());
}

Bytes pushString(const std::string& s) {
    BitWriter w;
    w.u8(0);
    w.string(s);
    return raw(0x96, w.data());
}

Bytes gotoFrame2(bool play, uint16_t sceneBias) {
    BitWriter w;
    // Bit 2 tells a reader that a scene bias follows, so a bias of 0 is left out along with its
    // flag.
    w.u8(static_cast<uint8_t>((sceneBias ? 2 : 0) | (play ? 1 : 0)));
    if (sceneBias) w.u16(sceneBias);
    return raw(0x9f, w.data());
}

Bytes setTarget(const std::string& target) {
    return withString(0x8b, target);
}

Bytes getVariable() {
    return raw(0x1c);
}
Bytes getMember() {
    return raw(0x4e);
}
Bytes callMethod() {
    return raw(0x52);
}
Bytes callFunction() {
    return raw(0x3d);
}
Bytes pop() {
    return raw(0x17);
}
Bytes add2() {
    return raw(0x47);
}

Bytes callClipMethod(const std::string& object, const std::string& method,
                     std::initializer_list<Bytes> pushedArgs) {
    Bytes out;
    // Each argument is already a push action. They run last to first, so the first argument ends
    // nearest the top, under the count, the object and the method name. The closing pop discards
    // the result and leaves the stack as it was.
    for (auto it = std::rbegin(pushedArgs); it != std::rend(pushedArgs); ++it)
        out.insert(out.end(), it->begin(), it->end());
    for (const Bytes& b : {pushNumber(static_cast<double>(pushedArgs.size())), pushString(object),
                           getVariable(), pushString(method), callMethod(), pop()})
        out.insert(out.end(), b.begin(), b.end());
    return out;
}

Bytes join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace act

// ---- SwfWriter ----

SwfWriter::SwfWriter(int version, swf::Rect frame, double fps)
    : version_(version), frame_(frame), fps_(fps) {}

void SwfWriter::defineShape(int version, uint16_t id, const swf::Rect& bounds,
                            const ShapeBuilder& s) {
    static const int codes[] = {2, 22, 32, 83};
    BitWriter w;
    w.u16(id);
    w.rect(bounds);
    if (version >= 4) {
        // Version 4 has a second rectangle for the bounds without strokes; here it repeats the
        // full bounds.
        w.rect(bounds);  // edge bounds
        w.u8(0);         // flags
    }
    w.bytes(s.shapeWithStyle(version));
    // Versions outside 1 to 4 take the nearest tag code, while the body is still written for the
    // version given.
    tag(codes[std::clamp(version, 1, 4) - 1], w.data());
}

void SwfWriter::defineRect(uint16_t id, const swf::Rect& r, swf::Rgba color, int version) {
    ShapeBuilder s;
    // The argument is evaluated before rect runs, so the fill is already in the list and its index
    // is 1.
    s.rect(r, s.addFill(Fill::solid(color)));
    defineShape(version, id, r, s);
}

// DefineBitsLossless(2) format 5: 32-bit pixels, zlib-compressed.
void SwfWriter::defineLossless(int code, uint16_t id, int width, int height, const Bytes& px) {
    BitWriter w;
    w.u16(id);
    w.u8(5);
    w.u16(static_cast<uint16_t>(width));
    w.u16(static_cast<uint16_t>(height));
    // Only the pixels are compressed, not the fields before them. Four bytes a pixel keep rows
    // aligned without padding.
    w.bytes(zlibCompress(px));
    longTag(code, w.data());
}

void SwfWriter::defineBitsLossless2(uint16_t id, int width, int height,
                                    const std::vector<uint32_t>& argb) {
    Bytes px;
    px.reserve(argb.size() * 4);
    for (uint32_t p : argb) {
        uint32_t a = p >> 24;
        // This tag stores colours already multiplied by alpha; adding 127 rounds to nearest. A
        // channel of 255 at alpha 128 gives 32767 / 255 = 128.
        auto pm = [a](uint32_t c) { return static_cast<uint8_t>((c * a + 127) / 255); };
        px.push_back(static_cast<uint8_t>(a));
        px.push_back(pm((p >> 16) & 0xff));
        px.push_back(pm((p >> 8) & 0xff));
        px.push_back(pm(p & 0xff));
    }
    defineLossless(36, id, width, height, px);
}

void SwfWriter::defineBitsLossless(uint16_t id, int width, int height,
                                   const std::vector<uint32_t>& rgb) {
    Bytes px;
    px.reserve(rgb.size() * 4);
    for (uint32_t p : rgb) {
        // The first byte of each pixel is unused in this tag, so the top byte of the input is
        // ignored.
        px.push_back(0);
        px.push_back(static_cast<uint8_t>(p >> 16));
        px.push_back(static_cast<uint8_t>(p >> 8));
        px.push_back(static_cast<uint8_t>(p));
    }
    defineLossless(20, id, width, height, px);
}

void SwfWriter::defineSprite(uint16_t id, const TagList& timeline) {
    BitWriter w;
    w.u16(id);
    w.u16(static_cast<uint16_t>(timeline.frames()));
    w.bytes(timeline.bytes());
    longTag(39, w.data());
}

// The kind and the number of stops come from `a` alone, so `b` must be of the same kind and have
// at least as many stops. Colours carry alpha here.
static void writeMorphFill(BitWriter& w, const Fill& a, const Fill& b) {
    w.u8(a.kind);
    if (a.kind == Fill::Solid) {
        w.rgba(a.color);
        w.rgba(b.color);
    } else if (a.kind == Fill::Linear || a.kind == Fill::Radial || a.kind == Fill::Focal) {
        w.matrix(a.matrix);
        w.matrix(b.matrix);
        w.u8(static_cast<uint8_t>(a.stops.size()));
        for (size_t i = 0; i < a.stops.size(); ++i) {
            w.u8(a.stops[i].first);
            w.rgba(a.stops[i].second);
            w.u8(b.stops[i].first);
            w.rgba(b.stops[i].second);
        }
    } else {
        w.u16(a.bitmapId);
        w.matrix(a.matrix);
        w.matrix(b.matrix);
    }
}

void SwfWriter::defineMorphShape(uint16_t id, const Rect& startBounds, const Rect& endBounds,
                                 const std::vector<std::pair<Fill, Fill>>& fills,
                                 const std::vector<std::pair<Line, Line>>& lines,
                                 const ShapeBuilder& start, const ShapeBuilder& end) {
    // Styles and start edges are built first because the offset before them depends on their size.
    BitWriter styles;
    writeStyleArrayCount(styles, fills.size(), 3);
    for (auto& [a, b] : fills) writeMorphFill(styles, a, b);
    writeStyleArrayCount(styles, lines.size(), 3);
    for (auto& [a, b] : lines) {
        styles.u16(a.width);
        styles.u16(b.width);
        styles.rgba(a.color);
        styles.rgba(b.color);
    }
    unsigned fillBits = unsignedBits(static_cast<uint32_t>(fills.size()));
    unsigned lineBits = unsignedBits(static_cast<uint32_t>(lines.size()));
    Bytes startEdges = start.edges(fillBits, lineBits);
    // The end shape gives only geometry: its style widths are 0, so the start shape's styles
    // apply.
    Bytes endEdges = end.edges(0, 0);
    const Bytes& st = styles.data();
    BitWriter w;
    w.u16(id);
    w.rect(startBounds);
    w.rect(endBounds);
    // Counted from just after this field: 20 bytes of styles and 30 of start edges give 50.
    w.u32(static_cast<uint32_t>(st.size() + startEdges.size()));  // offset to the end edges
    w.bytes(st);
    w.bytes(startEdges);
    w.bytes(endEdges);
    longTag(46, w.data());
}

void SwfWriter::defineButton2(uint16_t id, const std::vector<ButtonRecord>& records) {
    BitWriter w;
    w.u16(id);
    w.u8(0);
    w.u16(0);  // no actions
    for (const ButtonRecord& r : records) {
        w.u8(r.states);
        w.u16(r.charId);
        w.u16(r.depth);
        w.matrix(r.matrix);
        // An identity transform is written because every record in this tag has one.
        w.cxform({}, true);
    }
    w.u8(0);
    tag(34, w.data());
}

void SwfWriter::defineDeviceFont(uint16_t id, const std::string& name, bool bold) {
    BitWriter w;
    w.u16(id);
    w.u8(bold ? 0x01 : 0x00);
    w.u8(1);  // language: Latin
    // The name has a length byte and no closing zero, so it can be at most 255 bytes.
    w.u8(static_cast<uint8_t>(name.size()));
    w.bytes({reinterpret_cast<const uint8_t*>(name.data()), name.size()});
    w.u16(0);  // no glyphs, so no offset or code tables
    tag(48, w.data());
}

void SwfWriter::defineEditText(uint16_t id, const Rect& bounds, const std::string& text,
                               uint16_t fontId, uint16_t heightTwips, Rgba color, uint8_t align,
                               const std::string& variable) {
    BitWriter w;
    w.u16(id);
    w.rect(bounds);
    w.u8(0x80 | 0x08 | 0x04 | 0x01);  // has text, read-only, has colour, has font
    w.u8(0x20 | 0x10);                // has layout, no select
    w.u16(fontId);
    w.u16(heightTwips);
    w.rgba(color);
    w.u8(align);
    w.u16(0);  // margins, indent
    w.u16(0);
    w.u16(0);
    w.u16(0);  // leading
    w.string(variable);
    w.string(text);
    tag(37, w.data());
}

// Puts the tags behind frame size, rate and frame count, then adds the signature, version and
// length, which stay uncompressed. A non-negative frameCount_ or declaredLength_ replaces the
// computed value, so the header can differ from the content.
Bytes SwfWriter::finish(Compression c) {
    BitWriter body;
    body.rect(frame_);
    body.fixed8(fps_);
    body.u16(static_cast<uint16_t>(frameCount_ >= 0 ? frameCount_ : frames_));
    body.bytes(out_);
    Bytes rest = body.take();
    uint32_t length = declaredLength_ >= 0 ? static_cast<uint32_t>(declaredLength_)
                                           : static_cast<uint32_t>(rest.size() + 8);
    BitWriter w;
    const char* sig = c == Compression::None ? "FWS" : c == Compression::Zlib ? "CWS" : "ZWS";
    w.bytes({reinterpret_cast<const uint8_t*>(sig), 3});
    w.u8(static_cast<uint8_t>(version_));
    w.u32(length);
    if (c == Compression::None) {
        w.bytes(rest);
    } else if (c == Compression::Zlib) {
        w.bytes(zlibCompress(rest));
    } else {
        Bytes props;
        Bytes data = lzmaCompress(rest, &props);
        // The LZMA form has an extra field for the compressed size, which counts neither itself
        // nor the 5 property bytes.
        w.u32(static_cast<uint32_t>(data.size()));
        w.bytes(props);
        w.bytes(data);
    }
    return w.take();
}

Bytes zlibCompress(std::span<const uint8_t> data) {
    // compressBound gives the largest possible result, so one call is enough; compress2 then sets
    // `size` to the bytes used.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    Bytes out(size);
    if (compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), 6) != Z_OK)
        throw std::runtime_error("zlib compression failed");
    out.resize(size);
    return out;
}

Bytes lzmaCompress(std::span<const uint8_t> data, Bytes* props5) {
    lzma_options_lzma opt;
    lzma_lzma_preset(&opt, 6);
    lzma_stream strm = LZMA_STREAM_INIT;
    if (lzma_alone_encoder(&strm, &opt) != LZMA_OK) throw std::runtime_error("lzma init failed");
    // The whole input is encoded in one call, so the buffer needs room for data that hardly
    // shrinks: 1000 bytes get 2524. If it were too small, the result would not be LZMA_STREAM_END
    // and the function would throw.
    Bytes out(data.size() + data.size() / 2 + 1024);
    strm.next_in = data.data();
    strm.avail_in = data.size();
    strm.next_out = out.data();
    strm.avail_out = out.size();
    lzma_ret r = lzma_code(&strm, LZMA_FINISH);
    size_t produced = out.size() - strm.avail_out;
    // Releases the encoder before the check below, so a throw does not leak it.
    lzma_end(&strm);
    if (r != LZMA_STREAM_END) throw std::runtime_error("lzma compression failed");
    out.resize(produced);
    // The .lzma header is 5 property bytes and an 8-byte size; the movie keeps only the first.
    props5->assign(out.begin(), out.begin() + 5);
    // Skips the full 13-byte header, 5 bytes of properties and 8 of size.
    return Bytes(out.begin() + 13, out.end());
}

bool writeFile(const std::string& path, std::span<const uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // A path that cannot be opened leaves the stream failed, so that case gives false as well.
    return static_cast<bool>(out);
}

swf::Rect pxRect(int x, int y, int w, int h) {
    // There are 20 twips to a pixel, and both x edges come first: pxRect(1, 2, 3, 4) is {20, 80,
    // 40, 120}.
    return swf::Rect{x * 20, (x + w) * 20, y * 20, (y + h) * 20};
}

swf::Matrix translate(double xTwips, double yTwips) {
    swf::Matrix m;
    m.tx = xTwips;
    m.ty = yTwips;
    return m;
}

// Scales first, then rotates, then moves. With sx = 2, sy = 1 and a quarter turn, a and d are
// about 0, b is 2 and c is -1; as y points down, that turns clockwise on screen.
swf::Matrix scaleRotate(double sx, double sy, double radians, double tx, double ty) {
    swf::Matrix m;
    m.a = sx * std::cos(radians);
    m.b = sx * std::sin(radians);
    m.c = -sy * std::sin(radians);
    m.d = sy * std::cos(radians);
    m.tx = tx;
    m.ty = ty;
    return m;
}

}  // namespace swftest
