/*
 * Builds the bodies of a font tag with layout data and of an edit text tag. Both come back without
 * a record header, which the caller adds by passing them to a TagList. Glyph outlines, such as
 * those from glyphBox, are copied into the font as finished bytes.
 */
#include "tests/swfwriter/fonts.h"

namespace swftest {

Bytes glyphBox(int w, int h) {
    ShapeBuilder s;
    // The y axis points down, so a box standing on the baseline spans -h to 0.
    s.rect({0, w, -h, 0}, 1);
    return s.shapeOnly();
}

Bytes fontWithLayout(uint16_t id, const std::string& name, const std::vector<FontGlyph>& glyphs,
                     int ascent, int descent, const std::vector<KerningPair>& kerning) {
    BitWriter w;
    w.u16(id);
    w.u8(0x80);  // layout, narrow offsets and codes
    w.u8(0);
    w.u8(static_cast<uint8_t>(name.size()));
    w.bytes({reinterpret_cast<const uint8_t*>(name.data()), name.size()});
    w.u16(static_cast<uint16_t>(glyphs.size()));
    // Offsets count from the start of the offset table: two bytes a glyph and two for the code
    // table's offset. With two glyphs the first shape is at 6; if it has 10 bytes, the second is
    // at 16.
    uint16_t offset = static_cast<uint16_t>(2 * glyphs.size() + 2);
    for (const FontGlyph& g : glyphs) {
        w.u16(offset);
        offset = static_cast<uint16_t>(offset + g.shape.size());
    }
    w.u16(offset);  // the code table
    for (const FontGlyph& g : glyphs) w.bytes(g.shape);
    for (const FontGlyph& g : glyphs) w.u8(static_cast<uint8_t>(g.code));
    w.u16(static_cast<uint16_t>(ascent));
    w.u16(static_cast<uint16_t>(descent));
    w.u16(0);  // leading
    for (const FontGlyph& g : glyphs) w.u16(static_cast<uint16_t>(g.advance));
    // One empty bounds rectangle per glyph keeps the kerning count where a reader expects it.
    for (size_t i = 0; i < glyphs.size(); ++i) w.rect({0, 0, 0, 0});
    w.u16(static_cast<uint16_t>(kerning.size()));
    for (const KerningPair& k : kerning) {
        w.u8(static_cast<uint8_t>(k.first));
        w.u8(static_cast<uint8_t>(k.second));
        w.u16(static_cast<uint16_t>(k.adjustment));
    }
    return w.take();
}

Bytes editTextBody(const EditTextSpec& e) {
    BitWriter w;
    w.u16(e.id);
    w.rect(e.bounds);
    const bool font = e.fontId >= 0;
    w.u8(static_cast<uint8_t>(0x80 | (e.wordWrap ? 0x40 : 0) | (e.multiline ? 0x20 : 0) | 0x08 |
                              0x04 | (font ? 0x01 : 0)));
    w.u8(static_cast<uint8_t>(0x10 | (e.html ? 0x02 : 0) | (e.useOutlines ? 0x01 : 0)));
    if (font) w.u16(static_cast<uint16_t>(e.fontId));
    if (font) w.u16(e.height);
    w.rgba(e.color);
    // The variable name comes before the text and is present even when empty.
    w.string("");
    w.string(e.text);
    return w.take();
}

}  // namespace swftest
