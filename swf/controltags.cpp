#include "swf/controltags.h"

#include "swf/bitreader.h"
#include "swf/tagreader.h"

namespace swf {
namespace {

// Steps over one filter of a PlaceObject3 filter list. Sizes are fixed per filter kind
// except for the gradient and convolution filters, which carry their own counts.
void skipFilter(BitReader& r) {
    uint8_t id = r.u8();
    switch (id) {
        case 0:
            r.skip(23);
            break;  // drop shadow
        case 1:
            r.skip(9);
            break;  // blur
        case 2:
            r.skip(15);
            break;  // glow
        case 3:
            r.skip(27);
            break;  // bevel
        case 4:     // gradient glow
        case 7: {   // gradient bevel
            uint8_t n = r.u8();
            r.skip(size_t(n) * 5 + 19);
            break;
        }
        case 5: {  // convolution
            uint8_t x = r.u8();
            uint8_t y = r.u8();
            r.skip(8 + size_t(x) * y * 4 + 5);
            break;
        }
        case 6:
            r.skip(80);
            break;  // colour matrix
        default:
            r.fail();
            break;
    }
}

bool cut(std::string* error, const char* what) {
    if (error) *error = std::string(what) + " is cut short";
    return false;
}

}  // namespace

bool skipFilterList(BitReader& r) {
    uint8_t n = r.u8();
    for (int i = 0; i < n && r.ok(); ++i) skipFilter(r);
    return r.ok();
}

// CLIPACTIONS: reserved, all-events flags, then records of event flags, size and actions,
// up to flags of zero. Events the player never raises (mouse, keys) are kept too, unrun.
static ClipActions readClipActions(BitReader& r, int version, ActionCounts* counts) {
    auto list = std::make_shared<std::vector<ClipAction>>();
    auto flags = [&] { return version >= 6 ? r.u32() : r.u16(); };
    r.u16();
    flags();
    while (r.ok()) {
        uint32_t events = flags();
        if (!r.ok() || events == 0) break;
        uint32_t size = r.u32();
        if (!r.ok() || size > r.remaining()) break;
        std::span<const uint8_t> code = r.bytes(size);
        if (events & (1u << 17)) code = code.subspan(std::min<size_t>(1, code.size()));  // key
        list->push_back({events, scanActions(code, version, counts, nullptr)});
    }
    return list;
}

bool parsePlaceObject(int code, std::span<const uint8_t> body, PlaceObject& out, std::string* error,
                      int version, ActionCounts* counts) {
    BitReader r(body);
    out = PlaceObject{};
    if (code == tag::PlaceObject) {
        out.charId = r.u16();
        out.depth = r.u16();
        out.matrix = r.matrix();
        if (!r.ok()) return cut(error, "PlaceObject");
        if (!r.atEnd()) {
            ColorTransform cx = r.cxform();
            if (r.ok()) out.cx = cx;
        }
        return true;
    }
    uint8_t flags = r.u8();
    uint8_t flags2 = code == tag::PlaceObject3 ? r.u8() : 0;
    out.depth = r.u16();
    out.move = flags & 0x01;
    if (code == tag::PlaceObject3 && ((flags2 & 0x08) || ((flags2 & 0x10) && (flags & 0x02))))
        r.cstring();  // class name
    if (flags & 0x02) out.charId = r.u16();
    if (flags & 0x04) out.matrix = r.matrix();
    if (flags & 0x08) out.cx = r.cxformWithAlpha();
    if (flags & 0x10) out.ratio = r.u16();
    if (flags & 0x20) out.name = r.cstring();
    if (flags & 0x40) out.clipDepth = r.u16();
    if (!r.ok()) return cut(error, code == tag::PlaceObject3 ? "PlaceObject3" : "PlaceObject2");
    if (code == tag::PlaceObject3) {
        // What follows only matters for the visibility flag; a bad filter list loses that
        // flag but keeps the placement.
        if (flags2 & 0x01) skipFilterList(r);
        if (flags2 & 0x02) r.u8();  // blend mode
        if (flags2 & 0x04) r.u8();  // bitmap cache
        if (flags2 & 0x20) {
            uint8_t visible = r.u8();
            if (r.ok()) out.visible = visible != 0;
        }
        if (flags2 & 0x40) r.rgba();  // opaque background colour
    }
    if ((flags & 0x80) && r.ok()) out.clipActions = readClipActions(r, version, counts);
    return true;
}

bool parseRemoveObject(int code, std::span<const uint8_t> body, RemoveObject& out,
                       std::string* error) {
    BitReader r(body);
    if (code == tag::RemoveObject) r.u16();  // the character id is not needed to find it
    out.depth = r.u16();
    if (!r.ok()) return cut(error, code == tag::RemoveObject ? "RemoveObject" : "RemoveObject2");
    return true;
}

}  // namespace swf
