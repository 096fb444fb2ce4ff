#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "swf/timelinedef.h"

namespace swf {

class BitReader;

// PlaceObject (4), PlaceObject2 (26), PlaceObject3 (70). False with *error set when the body
// is cut short before the fields its flags announce; filters, blend modes and cached-bitmap
// flags are read past. Clip actions are kept for a movie of `version`, their actions counted
// into *counts; a clip action list cut short loses only the events after the cut.
bool parsePlaceObject(int code, std::span<const uint8_t> body, PlaceObject& out, std::string* error,
                      int version = 6, ActionCounts* counts = nullptr);

// Reads a FILTERLIST (count and filters) into `out`; false when it is cut short or holds a
// filter of unknown kind, with the filters before it in `out`.
bool readFilterList(BitReader& r, FilterList& out);

// RemoveObject (5) and RemoveObject2 (28).
bool parseRemoveObject(int code, std::span<const uint8_t> body, RemoveObject& out,
                       std::string* error);

}  // namespace swf
