#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "swf/actions.h"

namespace swf {

// The action lists of a DefineButton (7) or DefineButton2 (34), counted into *counts. They
// are kept but never run: the player gives the movie no pointer or key input.
std::vector<ActionCode> buttonActions(int code, std::span<const uint8_t> body, int version,
                                      ActionCounts* counts);

}  // namespace swf
