/*
 * Turns the bodies of font tags into Font characters. Older definitions go through offset tables
 * to glyph shapes, then to codes and layout where they have them; the newest kind hands its
 * embedded data to QRawFont. Damage in a header or offset table gives no character, while damage
 * further on gives a usable font and a warning. applyFontInfo needs the font to be in the
 * dictionary already, because it builds a new Font from the stored one.
 */
#include "swf/bitreader.h"
#include "swf/dictionary.h"
#include "swf/font.h"
#include "swf/shapegeometry.h"
#include "swf/text.h"
#include "swf/textencoding.h"

// DefineFont, DefineFont2/3 and DefineFontInfo/2.
namespace swf {
namespace {

// One glyph: a SHAPE whose fill style 1 is the glyph, in font units.
QPainterPath readGlyph(std::span<const uint8_t> bytes, EdgeBudget* budget) {
    BitReader r(bytes);
    // The first byte holds two bit widths: the high half for fill style indices, the low half for
    // line style indices.
    unsigned bits = r.u8();
    std::vector<ShapeRecord> records;
    std::string error;
    // The error text stays here: the path is built from whatever the records hold, and readGlyphs
    // does not count such a glyph as bad.
    readShapeRecords(r, bits >> 4, bits & 0x0f, {}, records, &error, budget);
    ShapeGeometry g = geometryFromRecords(records);
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);  // outline fonts overlap their contours, and mean it
    for (const ShapeLayer& layer : g.layers)
        for (const StyledEdges& s : layer.fills) path.addPath(fillPath(g, s, 0));
    path.setFillRule(Qt::WindingFill);
    return path;
}

// Glyph shapes between successive offsets (from the start of the offset table); the last
// ends at `end`. A glyph whose offsets point outside the table stays empty, so the others
// still show; false when there was one.
bool readGlyphs(std::span<const uint8_t> table, const std::vector<uint32_t>& offsets, size_t end,
                std::vector<QPainterPath>& glyphs, EdgeBudget* budget) {
    end = std::min(end, table.size());
    bool allGood = true;
    for (size_t i = 0; i < offsets.size(); ++i) {
        size_t from = offsets[i];
        // Offsets are half-open ranges: with 10, 30, 45 and an end of 60, the second glyph is
        // bytes 30 to 44.
        size_t to = i + 1 < offsets.size() ? offsets[i + 1] : end;
        if (from > to || to > table.size()) {
            // The empty path holds the glyph's place, since codes, advances and static text refer
            // to glyphs by index.
            glyphs.emplace_back();
            allGood = false;
            continue;
        }
        glyphs.push_back(readGlyph(table.subspan(from, to - from), budget));
    }
    return allGood;
}

// The kerning records of a font layout; a cut table keeps the pairs before the cut.
bool readKerning(BitReader& c, FontData& data) {
    unsigned n = c.u16();
    for (unsigned i = 0; i < n && c.ok(); ++i) {
        uint16_t a = data.wideCodes ? c.u16() : c.u8();
        uint16_t b = data.wideCodes ? c.u16() : c.u8();
        int16_t adjust = c.s16();
        // Checked again after reading, so a half-read pair is not stored. If a pair occurs twice,
        // the later one counts.
        if (c.ok()) data.kerning[uint32_t{a} << 16 | b] = adjust;
    }
    return c.ok();
}

ParseResult fail(uint16_t id, const std::string& what) {
    return {nullptr, "font " + std::to_string(id) + ": " + what};
}

ParseResult parseFont1(std::span<const uint8_t> body, const ParseEnv& env) {
    BitReader r(body);
    uint16_t id = r.u16();
    // Offsets count from just after the two-byte id. The min keeps subspan within a body shorter
    // than that.
    std::span<const uint8_t> table = body.subspan(std::min<size_t>(2, body.size()));
    uint16_t first = r.u16();
    if (!r.ok()) return fail(id, "cut short");
    // The first glyph starts right after the table of two-byte offsets, so its offset also gives
    // the number of entries: 6 means three glyphs.
    size_t count = first / 2;
    // The first offset has been read already, so the loop starts at 1.
    std::vector<uint32_t> offsets{first};
    for (size_t i = 1; i < count && r.ok(); ++i) offsets.push_back(r.u16());
    if (!r.ok()) return fail(id, "offset table cut short");
    FontData data;
    data.swfVersion = env.swfVersion;
    std::string warning;
    // A first offset of 0 or 1 means no glyphs, although the list still holds that one entry.
    if (count > 0 && !readGlyphs(table, offsets, table.size(), data.glyphs, env.edges))
        warning = "font " + std::to_string(id) + ": glyph offsets out of range";
    return {std::make_shared<Font>(id, std::move(data)), warning};
}

ParseResult parseFont2(int code, std::span<const uint8_t> body, const ParseEnv& env) {
    BitReader r(body);
    uint16_t id = r.u16();
    uint8_t flags = r.u8();
    r.u8();  // language
    // The name is preceded by its length in one byte.
    auto nameBytes = r.bytes(r.u8());
    uint16_t count = r.u16();
    if (!r.ok()) return fail(id, "header cut short");
    const bool hasLayout = flags & 0x80, wideOffsets = flags & 0x08;
    FontData data;
    std::string warning;
    data.swfVersion = env.swfVersion;
    data.wideCodes = flags & 0x04;
    data.italic = flags & 0x02;
    data.bold = flags & 0x01;
    // DefineFont3 outlines are 20 times finer, so its em square is larger by the same factor.
    data.emSquare = code == 75 ? 1024.0 * 20 : 1024.0;
    std::string name(reinterpret_cast<const char*>(nameBytes.data()), nameBytes.size());
    data.name = decodeMovieText(name.c_str(), env.swfVersion);  // up to a stray NUL
    // Glyph and code table offsets are both relative to this point, right after the glyph count.
    std::span<const uint8_t> table = body.subspan(r.pos());
    std::vector<uint32_t> offsets;
    for (unsigned i = 0; i < count && r.ok(); ++i)
        offsets.push_back(wideOffsets ? r.u32() : r.u16());
    // A font without glyphs may end here; the offset is read only if there are glyphs or bytes
    // left.
    uint32_t codeTableOffset = count || r.remaining() ? (wideOffsets ? r.u32() : r.u16()) : 0;
    if (!r.ok()) return fail(id, "offset table cut short");
    // The code table follows the shapes, so its offset is also where the last glyph ends.
    if (!readGlyphs(table, offsets, codeTableOffset, data.glyphs, env.edges))
        warning = "font " + std::to_string(id) + ": glyph offsets out of range";
    // Without its code table a font still draws static text, which names glyphs by index.
    if (count > 0 && codeTableOffset > table.size()) {
        warning = "font " + std::to_string(id) + ": code table out of range";
    } else if (count > 0) {
        BitReader c(table.subspan(codeTableOffset));
        for (unsigned i = 0; i < count && c.ok(); ++i)
            data.codes.push_back(data.wideCodes ? c.u16() : c.u8());
        if (!c.ok()) {
            // A partial table is dropped whole, leaving a code for every glyph or for none.
            data.codes.clear();
            warning = "font " + std::to_string(id) + ": code table cut short";
        } else if (hasLayout) {
            // The layout has no offsets of its own, so its parts must be read in this order,
            // unused ones included.
            data.ascent = c.u16();
            data.descent = c.u16();
            c.s16();  // leading
            for (unsigned i = 0; i < count && c.ok(); ++i) data.advances.push_back(c.s16());
            // Bounds are bit-packed and vary in length; each must be read to find where the
            // kerning starts.
            for (unsigned i = 0; i < count && c.ok(); ++i) c.rect();  // glyph bounds
            if (!c.ok()) {
                // The layout is not needed to draw: the font stays, the cut is reported.
                data.advances.clear();
                warning = "font " + std::to_string(id) + ": layout cut short";
            } else if (!readKerning(c, data)) {
                warning = "font " + std::to_string(id) + ": kerning table cut short";
            }
        }
    }
    return {std::make_shared<Font>(id, std::move(data)), warning};
}

// DefineFont4: a name and, when flagged, OpenType (CFF) data for text fields.
ParseResult parseFont4(std::span<const uint8_t> body, const ParseEnv& env) {
    BitReader r(body);
    uint16_t id = r.u16();
    uint8_t flags = r.u8();
    std::string name = r.cstring();
    if (!r.ok()) return fail(id, "header cut short");
    FontData data;
    data.swfVersion = env.swfVersion;
    data.name = decodeMovieText(name.c_str(), env.swfVersion);
    data.italic = flags & 0x02;
    data.bold = flags & 0x01;
    std::shared_ptr<const QRawFont> raw;
    std::string warning;
    if (flags & 0x04) {
        auto rest = r.rest();
        // QByteArray copies the bytes, so the font does not depend on the tag body staying in
        // memory.
        QByteArray bytes(reinterpret_cast<const char*>(rest.data()), qsizetype(rest.size()));
        // Loaded at 1024 pixels, so glyph units agree with the default emSquare.
        auto font = std::make_shared<QRawFont>(bytes, 1024);
        // Unreadable data leaves raw null, and the font is then drawn by name with a system font.
        if (font->isValid())
            raw = std::move(font);
        else
            warning = "font " + std::to_string(id) + ": font data not readable";
    }
    return {std::make_shared<Font>(id, std::move(data), std::move(raw)), warning};
}

}  // namespace

// The tag code alone picks the parser; parseFont2 also gets it, because two codes share that
// layout.
ParseResult parseFontTag(int code, std::span<const uint8_t> body, const ParseEnv& env) {
    if (code == 10) return parseFont1(body, env);
    if (code == 91) return parseFont4(body, env);
    if (code == 48 || code == 75) return parseFont2(code, body, env);
    return {nullptr, "tag " + std::to_string(code) + " is not a font"};
}

bool applyFontInfo(int code, std::span<const uint8_t> body, Dictionary& dict, std::string* error) {
    auto failed = [error](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    BitReader r(body);
    uint16_t id = r.u16();
    auto nameBytes = r.bytes(r.u8());
    uint8_t flags = r.u8();
    if (code == 62) r.u8();  // language
    if (!r.ok()) return failed("font info " + std::to_string(id) + ": cut short");
    // The cast gives null for a character that is not a font, so a wrong id is reported, not
    // altered.
    auto font = std::dynamic_pointer_cast<const Font>(dict.get(id));
    if (!font) return failed("font info " + std::to_string(id) + ": no such font");
    // Stored fonts are const, so a copy is edited and added under the same id. Whoever already
    // holds the old pointer keeps the old data.
    FontData data = font->data();
    std::string name(reinterpret_cast<const char*>(nameBytes.data()), nameBytes.size());
    data.name = decodeMovieText(name.c_str(), data.swfVersion);
    // The style bits sit elsewhere than in parseFont2: italic is 0x04 here and 0x02 there.
    data.italic = flags & 0x04;
    data.bold = flags & 0x02;
    // Tag 62 has wide codes whatever its flag says.
    data.wideCodes = code == 62 || (flags & 0x01);
    data.codes.clear();
    // The tag gives no count, so the glyphs set it, and reading stops when no whole code is left.
    // Three glyphs and five bytes of wide codes give two codes; charOf then returns a null
    // character for the third.
    for (size_t i = 0; i < data.glyphs.size() && r.remaining() >= (data.wideCodes ? 2u : 1u); ++i)
        data.codes.push_back(data.wideCodes ? r.u16() : r.u8());
    dict.add(std::make_shared<Font>(id, std::move(data)));
    return true;
}

}  // namespace swf
