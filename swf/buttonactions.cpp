#include "swf/buttonactions.h"

#include "swf/bitreader.h"

namespace swf {

// DefineButton: the records up to a zero flag byte, then one action list. DefineButton2: the
// offset of its condition actions after the flags byte, then records of a size to the next
// (zero for the last), conditions and actions.
std::vector<ActionCode> buttonActions(int code, std::span<const uint8_t> body, int version,
                                      ActionCounts* counts) {
    std::vector<ActionCode> out;
    BitReader r(body);
    r.u16();
    if (code == 7) {
        for (;;) {
            uint8_t flags = r.u8();
            if (!r.ok() || flags == 0) break;
            r.u16();
            r.u16();
            r.matrix();
        }
        if (r.ok()) out.push_back(scanActions(r.rest(), version, counts, nullptr));
        return out;
    }
    r.u8();
    size_t at = r.pos();
    uint16_t offset = r.u16();
    if (!r.ok() || offset == 0 || at + offset >= body.size()) return out;
    std::span<const uint8_t> rest = body.subspan(at + offset);
    while (!rest.empty()) {
        BitReader c(rest);
        uint16_t size = c.u16();
        c.u16();  // conditions: pointer and key events the player never raises
        if (!c.ok()) break;
        size_t end = size == 0 ? rest.size() : std::min<size_t>(size, rest.size());
        if (end < 4) break;
        out.push_back(scanActions(rest.subspan(4, end - 4), version, counts, nullptr));
        if (size == 0) break;
        rest = rest.subspan(end);
    }
    return out;
}

}  // namespace swf
