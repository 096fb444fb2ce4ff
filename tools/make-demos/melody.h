#pragma once

#include "tests/swfwriter/swfwriter.h"

namespace demos {

// 04-melody: a movie with sound, eight notes and a chord on keys that light up.
swftest::Bytes melody();

}  // namespace demos
