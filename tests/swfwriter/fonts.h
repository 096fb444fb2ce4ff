#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "tests/swfwriter/swfwriter.h"

// Writer additions for embedded fonts with a layout and for text fields with every flag.
namespace swftest {

struct FontGlyph {
    uint16_t code = 0;
    Bytes shape;  // SHAPE, fill 1, in font units (1024 an em, 20480 for DefineFont3)
    int16_t advance = 0;
};

struct KerningPair {
    uint16_t first = 0, second = 0;
    int16_t adjustment = 0;
};

// DefineFont2 body (1024 units an em) with narrow codes and a layout.
Bytes fontWithLayout(uint16_t id, const std::string& name, const std::vector<FontGlyph>& glyphs,
                     int ascent, int descent, const std::vector<KerningPair>& kerning = {});

// A glyph shape: a box of `w` x `h` font units standing on the baseline at x = 0.
Bytes glyphBox(int w, int h);

// DefineEditText body with the flags and fields a test needs.
struct EditTextSpec {
    uint16_t id = 1;
    Rect bounds;
    std::string text;
    int fontId = -1;  // -1: no font
    uint16_t height = 240;
    Rgba color{0, 0, 0, 255};
    bool html = false, useOutlines = false, multiline = false, wordWrap = false;
};
Bytes editTextBody(const EditTextSpec& e);

}  // namespace swftest
