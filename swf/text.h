#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "swf/character.h"

namespace swf {

class Dictionary;

// DefineFont, DefineFont2, DefineFont3 (10, 48, 75). The character is a swf::Font
// (swf/font.h); it draws nothing by itself.
ParseResult parseFontTag(int code, std::span<const uint8_t> body, const ParseEnv& env);

// DefineFontInfo/2 (13, 62): gives the font already in `dict` its name and code table by
// replacing it with an updated copy. False with *error set when the body is bad or the font
// is unknown; the dictionary is then unchanged.
bool applyFontInfo(int code, std::span<const uint8_t> body, Dictionary& dict, std::string* error);

// DefineText/2 (11, 33) and DefineEditText (37). Fonts are looked up in env.dict.
ParseResult parseTextTag(int code, std::span<const uint8_t> body, const ParseEnv& env);

}  // namespace swf
