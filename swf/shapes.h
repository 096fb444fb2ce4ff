#pragma once

#include <cstdint>
#include <span>

#include "swf/character.h"

namespace swf {

// DefineShape 1-4 (tag codes 2, 22, 32, 83) and DefineMorphShape 1-2 (46, 84). `body` is the
// tag body without its header. Bitmap fills look their bitmap up in env.dict at parse time.
ParseResult parseShapeTag(int code, std::span<const uint8_t> body, const ParseEnv& env);

}  // namespace swf
