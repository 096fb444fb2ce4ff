#pragma once
// Extensions of the writer (more tags, an action assembler, filters) go in new files beside this
// one, tests/swfwriter/<topic>.{h,cpp}; the folder's CMakeLists builds every .cpp in it.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "swf/types.h"

// Builds SWF movies byte by byte for tests, demos and benchmarks. Units are the file's own:
// coordinates in twips, colours as swf::Rgba. Nothing here validates: a test that wants a
// broken movie writes the broken bytes itself.
namespace swftest {

using Bytes = std::vector<uint8_t>;
using swf::Rect;
using swf::Rgba;

// Little-endian bytes and MSB-first bit fields, as SWF lays them out. Byte writes first
// flush a pending partial byte.
class BitWriter {
  public:
    void ub(uint32_t value, unsigned bits);
    void sb(int32_t value, unsigned bits);
    void fb(double value, unsigned bits);  // 16.16 fixed point in `bits` bits
    void align();

    void u8(uint8_t v);
    void u16(uint16_t v);
    void u32(uint32_t v);
    void fixed8(double v);              // 8.8
    void string(const std::string& s);  // with the terminating zero
    void bytes(std::span<const uint8_t> b);
    void encodedU32(uint32_t v);

    void rect(const swf::Rect& r);
    void matrix(const swf::Matrix& m);
    void rgb(const swf::Rgba& c);
    void rgba(const swf::Rgba& c);
    void cxform(const swf::ColorTransform& cx, bool withAlpha);

    const Bytes& data();
    Bytes take();

  private:
    Bytes out_;
    uint8_t cur_ = 0;
    unsigned used_ = 0;  // bits used in cur_
};

// Bits needed to hold a signed / unsigned value.
unsigned signedBits(int32_t v);
unsigned unsignedBits(uint32_t v);

// A fill style of DefineShape 1-4.
struct Fill {
    enum Kind : uint8_t {
        Solid = 0x00,
        Linear = 0x10,
        Radial = 0x12,
        Focal = 0x13,
        RepeatingBitmap = 0x40,
        ClippedBitmap = 0x41,
        RepeatingBitmapHard = 0x42,
        ClippedBitmapHard = 0x43,
    };
    Kind kind = Solid;
    swf::Rgba color;                                   // Solid
    swf::Matrix matrix;                                // gradients and bitmaps
    std::vector<std::pair<uint8_t, swf::Rgba>> stops;  // gradients: ratio, colour
    uint8_t spread = 0, interpolation = 0;             // gradient flags (shape 4)
    double focal = 0;                                  // Focal
    uint16_t bitmapId = 0;                             // bitmaps

    static Fill solid(swf::Rgba c);
    static Fill linear(swf::Matrix m, std::vector<std::pair<uint8_t, swf::Rgba>> stops);
    static Fill radial(swf::Matrix m, std::vector<std::pair<uint8_t, swf::Rgba>> stops);
    static Fill bitmap(uint16_t id, swf::Matrix m, Kind kind = ClippedBitmap);
};

// A line style: LINESTYLE for shapes 1-3, LINESTYLE2 for shape 4 when `style2`.
struct Line {
    uint16_t width = 20;  // twips
    swf::Rgba color;
    bool style2 = false;
    uint8_t startCap = 0, joint = 0,
            endCap = 0;  // LINESTYLE2: 0 round, 1 none / bevel, 2 square / miter
    bool noClose = false;
    double miterLimit = 3;
    bool hasFill = false;  // LINESTYLE2 filled stroke
    Fill fill;
};

// Shape records with their styles. Coordinates are absolute twips; the builder writes the
// deltas. Style indices are 1-based as in the file (0 = none).
class ShapeBuilder {
  public:
    int addFill(const Fill& f);
    int addLine(const Line& l);

    ShapeBuilder& moveTo(int32_t x, int32_t y);
    ShapeBuilder& lineTo(int32_t x, int32_t y);
    ShapeBuilder& curveTo(int32_t cx, int32_t cy, int32_t x, int32_t y);
    ShapeBuilder& fill0(int index);
    ShapeBuilder& fill1(int index);
    ShapeBuilder& line(int index);
    // A closed rectangle path with fill1 = `fill` (and line `line` when non-zero).
    ShapeBuilder& rect(const swf::Rect& r, int fill, int line = 0);

    // SHAPEWITHSTYLE for DefineShape `version` (1-4): styles then records.
    Bytes shapeWithStyle(int version) const;
    // SHAPE (no styles) as DefineFont glyphs use: fill 1 for the glyph.
    Bytes shapeOnly() const;
    // SHAPE with the given style index widths, as a morph shape's start and end edges use.
    Bytes edges(unsigned fillBits, unsigned lineBits) const;
    const std::vector<Fill>& fills() const { return fills_; }
    const std::vector<Line>& lines() const { return lines_; }

    struct Record {
        enum Kind { Style, Straight, Curve } kind;
        int32_t x = 0, y = 0, cx = 0, cy = 0;   // absolute
        int fill0 = -1, fill1 = -1, line = -1;  // -1: unchanged
        bool move = false;
    };
    const std::vector<Record>& records() const { return records_; }

  private:
    void writeRecords(BitWriter& w, unsigned fillBits, unsigned lineBits) const;
    Record& styleRecord();

    std::vector<Fill> fills_;
    std::vector<Line> lines_;
    std::vector<Record> records_;
};

// Writes fill/line style arrays as DefineShape `version` expects.
void writeFill(BitWriter& w, const Fill& f, int version);
void writeLine(BitWriter& w, const Line& l, int version);

// PlaceObject2 / PlaceObject3 fields; unset optionals are left out of the flags.
struct Place {
    uint16_t depth = 1;
    bool move = false;
    int charId = -1;  // -1: no character
    bool hasMatrix = false;
    swf::Matrix matrix;
    bool hasCx = false;
    swf::ColorTransform cx;
    int ratio = -1;
    std::string name;  // empty: none
    int clipDepth = -1;
    int visible = -1;  // PlaceObject3 only: 0 or 1

    static Place at(uint16_t depth, uint16_t charId);
    static Place at(uint16_t depth, uint16_t charId, const swf::Matrix& m);
    static Place moveTo(uint16_t depth, const swf::Matrix& m);
};

// Control tags of a timeline: the root's or a sprite's.
class TagList {
  public:
    void tag(int code, std::span<const uint8_t> body);      // short header below 63 bytes
    void longTag(int code, std::span<const uint8_t> body);  // always the long header
    void showFrame();
    void end();
    void place2(const Place& p);
    void place3(const Place& p);
    void place1(uint16_t charId, uint16_t depth, const swf::Matrix& m);
    void remove1(uint16_t charId, uint16_t depth);
    void remove2(uint16_t depth);
    void frameLabel(const std::string& name);
    void doAction(std::span<const uint8_t> actions);  // bytes without the closing 0
    void setBackground(swf::Rgba c);

    const Bytes& bytes() const { return out_; }
    int frames() const { return frames_; }

  protected:
    Bytes out_;
    int frames_ = 0;

  private:
    void append(int code, std::span<const uint8_t> body, bool longHeader);
};

// AVM1 action bytes for DoAction bodies.
namespace act {
Bytes stop();
Bytes play();
Bytes nextFrame();
Bytes prevFrame();
Bytes gotoFrame(uint16_t frame0);  // 0-based
Bytes gotoLabel(const std::string& label);
Bytes pushNumber(double v);
Bytes pushString(const std::string& s);
Bytes gotoFrame2(bool play, uint16_t sceneBias = 0);
Bytes setTarget(const std::string& target);
Bytes getVariable();
Bytes getMember();
Bytes callMethod();
Bytes callFunction();
Bytes pop();
Bytes add2();
// `object.method(args)` as the authoring tool compiles it: arguments pushed last first, their
// count, the object (a variable name), the method name, CallMethod, then Pop.
Bytes callClipMethod(const std::string& object, const std::string& method,
                     std::initializer_list<Bytes> pushedArgs = {});
Bytes raw(uint8_t code, std::span<const uint8_t> data = {});
Bytes join(std::initializer_list<Bytes> parts);
}  // namespace act

enum class Compression { None, Zlib, Lzma };

// A whole movie: header fields, then tags. Character definitions go through the same tag
// stream as the frames, in the order written.
class SwfWriter : public TagList {
  public:
    SwfWriter(int version, swf::Rect frame, double fps);

    void defineShape(int version, uint16_t id, const swf::Rect& bounds, const ShapeBuilder& s);
    // A solid rectangle shape of its own bounds.
    void defineRect(uint16_t id, const swf::Rect& r, swf::Rgba color, int version = 3);
    // DefineBitsLossless2 (alpha) from premultiplied-free 32-bit ARGB pixels, row by row.
    void defineBitsLossless2(uint16_t id, int width, int height, const std::vector<uint32_t>& argb);
    // DefineBitsLossless (format 5, 32-bit xRGB).
    void defineBitsLossless(uint16_t id, int width, int height, const std::vector<uint32_t>& rgb);
    void defineSprite(uint16_t id, const TagList& timeline);  // timeline ends with end()
    // DefineMorphShape: styles as start/end pairs of the same kind; `start` holds the style
    // changes, `end` the same edges (same count and kinds) at their end positions.
    void defineMorphShape(uint16_t id, const Rect& startBounds, const Rect& endBounds,
                          const std::vector<std::pair<Fill, Fill>>& fills,
                          const std::vector<std::pair<Line, Line>>& lines,
                          const ShapeBuilder& start, const ShapeBuilder& end);
    // DefineButton2 without actions; `states` per record: 1 up, 2 over, 4 down, 8 hit test.
    struct ButtonRecord {
        uint8_t states = 1;
        uint16_t charId = 0, depth = 1;
        swf::Matrix matrix;
    };
    void defineButton2(uint16_t id, const std::vector<ButtonRecord>& records);
    // DefineFont2 without glyphs: a device font by name ("_sans", "Arial").
    void defineDeviceFont(uint16_t id, const std::string& name, bool bold = false);
    // DefineEditText, read-only, showing `text` in font `fontId` at `heightTwips`.
    // align: 0 left, 1 right, 2 centre; `variable`: the script variable the field shows.
    void defineEditText(uint16_t id, const Rect& bounds, const std::string& text, uint16_t fontId,
                        uint16_t heightTwips, Rgba color, uint8_t align = 0,
                        const std::string& variable = "");
    // Frame count written into the header; by default the ShowFrames written so far.
    void setFrameCount(int n) { frameCount_ = n; }

    // The finished file. The declared length is the uncompressed length unless overridden.
    Bytes finish(Compression c = Compression::None);
    void setDeclaredLength(uint32_t n) { declaredLength_ = n; }

  private:
    void defineLossless(int code, uint16_t id, int width, int height, const Bytes& px);

    int version_;
    swf::Rect frame_;
    double fps_;
    int frameCount_ = -1;
    int64_t declaredLength_ = -1;
};

// zlib and raw LZMA (props + data, as ZWS keeps them) of the bytes.
Bytes zlibCompress(std::span<const uint8_t> data);
Bytes lzmaCompress(std::span<const uint8_t> data, Bytes* props5);

// Writes the bytes to a file; false when it cannot be written.
bool writeFile(const std::string& path, std::span<const uint8_t> bytes);

// A pixel-space rectangle in twips: (x, y, w, h) pixels.
swf::Rect pxRect(int x, int y, int w, int h);
swf::Matrix translate(double xTwips, double yTwips);
swf::Matrix scaleRotate(double sx, double sy, double radians, double tx, double ty);

}  // namespace swftest
