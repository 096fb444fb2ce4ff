#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "swf/character.h"

namespace swf {

// DefineButton (7) and DefineButton2 (34). The player takes no input, so a button always
// shows its up state: the result is a one-frame sprite (swf/sprite.h) holding the records
// marked for that state, at their depths, matrices and (DefineButton2) colour transforms.
// Hit areas, the other states, sounds and button actions are not used.
ParseResult parseButtonTag(int code, std::span<const uint8_t> body);

class Dictionary;

// DefineButtonCxform (23): the colour transform of a DefineButton's records, and
// DefineScalingGrid (78): the nine-slice grid of a sprite or button. Each replaces the
// character in `dict` with an updated copy; false with *error set when the body is bad or
// the character is not one they apply to.
bool applyButtonCxform(std::span<const uint8_t> body, Dictionary& dict, std::string* error);
bool applyScalingGrid(std::span<const uint8_t> body, Dictionary& dict, std::string* error);

}  // namespace swf
