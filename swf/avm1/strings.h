#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace swf::avm1 {

// Strings are UTF-8 from version 6 on; `chars` counts code points, else bytes.
size_t charCount(const std::string& s, bool chars);
std::string substring(const std::string& s, size_t from, size_t count, bool chars);
// Byte offsets of each character (and the end), for indexing by character.
std::vector<size_t> charOffsets(const std::string& s, bool chars);
double firstCodePoint(const std::string& s);
std::string fromCodePoint(uint32_t c);
std::string toLowerText(const std::string& s);
std::string toUpperText(const std::string& s);

}  // namespace swf::avm1
