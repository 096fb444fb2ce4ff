#include "swf/avm1/actionbytes.h"

#include <cstring>

namespace swf::avm1 {

uint16_t u16at(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

std::string cstringAt(const uint8_t*& p, const uint8_t* end) {
    const uint8_t* z = static_cast<const uint8_t*>(std::memchr(p, 0, static_cast<size_t>(end - p)));
    const uint8_t* stop = z ? z : end;
    std::string s(reinterpret_cast<const char*>(p), static_cast<size_t>(stop - p));
    p = z ? z + 1 : end;
    return s;
}

}  // namespace swf::avm1
