#pragma once

#include <cstdint>
#include <span>

#include "swf/character.h"

namespace swf {

// DefineBits (6, completed by env.jpegTables), DefineBitsJPEG2/3/4 (21, 35, 90) and
// DefineBitsLossless 1-2 (20, 36). The character is a swf::Bitmap (swf/bitmap.h).
ParseResult parseBitmapTag(int code, std::span<const uint8_t> body, const ParseEnv& env);

}  // namespace swf
