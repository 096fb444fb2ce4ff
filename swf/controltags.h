#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "swf/timelinedef.h"

namespace swf {

class BitReader;

// PlaceObject (4), PlaceObject2 (26), PlaceObject3 (70). False with *error set when the body
// is cut short before the fields its flags announce; clip actions are read past.
bool parsePlaceObject(int code, std::span<const uint8_t> body, PlaceObject& out,
                      std::string* error);

// Reads a FILTERLIST (count and filters) into `out`; false when it is cut short or holds a
// filter of unknown kind, with the filters before it in `out`.
bool readFilterList(BitReader& r, FilterList& out);

// RemoveObject (5) and RemoveObject2 (28).
bool parseRemoveObject(int code, std::span<const uint8_t> body, RemoveObject& out,
                       std::string* error);

}  // namespace swf
