#pragma once

#include <cstdint>
#include <string>

namespace swf::avm1 {

// Readers of an action record's bytes; the caller has checked that they lie inside the record.
uint16_t u16at(const uint8_t* p);  // little-endian
// Reads a zero-terminated string inside [p, end) and advances p past it (to end when the
// string has no terminator).
std::string cstringAt(const uint8_t*& p, const uint8_t* end);

}  // namespace swf::avm1
