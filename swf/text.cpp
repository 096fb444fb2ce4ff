#include "swf/text.h"

#include "swf/edittext.h"
#include "swf/textcharacter.h"

namespace swf {

ParseResult parseTextTag(int code, std::span<const uint8_t> body, const ParseEnv& env) {
    switch (code) {
        case 11:
            return parseStaticText(false, body, env);
        case 33:
            return parseStaticText(true, body, env);
        case 37:
            return parseEditText(body, env);
        default:
            return {nullptr, "tag " + std::to_string(code) + " is not a text"};
    }
}

}  // namespace swf
