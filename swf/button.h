#pragma once

#include <cstdint>
#include <span>

#include "swf/character.h"

namespace swf {

// DefineButton (7) and DefineButton2 (34). The player takes no input, so a button always
// shows its up state: the result is a one-frame sprite (swf/sprite.h) holding the records
// marked for that state, at their depths, matrices and (DefineButton2) colour transforms.
// Hit areas, the other states, sounds and button actions are not used.
ParseResult parseButtonTag(int code, std::span<const uint8_t> body);

}  // namespace swf
