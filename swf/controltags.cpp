#include "swf/controltags.h"

#include "swf/bitreader.h"
#include "swf/tagreader.h"

namespace swf {
namespace {

bool cut(std::string* error, const char* what) {
    if (error) *error = std::string(what) + " is cut short";
    return false;
}

// The fields PlaceObject3 adds after the clip depth. A bad filter list loses the effects
// after it (and the clip actions) but keeps the placement; false then.
bool readEffects(BitReader& r, uint8_t flags2, PlaceObject& out) {
    if (flags2 & 0x01) {
        auto filters = std::make_shared<FilterList>();
        bool good = readFilterList(r, *filters);
        out.filters = std::move(filters);
        if (!good) return false;
    }
    if (flags2 & 0x02) out.blend = blendModeFrom(r.u8());
    if (flags2 & 0x04) out.cacheAsBitmap = r.u8() != 0;
    if (flags2 & 0x20) {
        uint8_t visible = r.u8();
        if (r.ok()) out.visible = visible != 0;
    }
    if (flags2 & 0x40) {
        Rgba background = r.rgba();
        if (r.ok()) out.background = background;
    }
    return r.ok();
}

// CLIPACTIONS: reserved, all-events flags, then records of event flags, size and actions,
// up to flags of zero. Events the player never raises (mouse, keys) are kept too, unrun.
ClipActions readClipActions(BitReader& r, int version, ActionCounts* counts) {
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

}  // namespace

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
    // Real files set HasImage on placed bitmaps without writing a class name: only the
    // class-name flag says one is there.
    if (code == tag::PlaceObject3 && (flags2 & 0x08)) r.cstring();
    if (flags & 0x02) out.charId = r.u16();
    if (flags & 0x04) out.matrix = r.matrix();
    if (flags & 0x08) out.cx = r.cxformWithAlpha();
    if (flags & 0x10) out.ratio = r.u16();
    if (flags & 0x20) out.name = r.cstring();
    if (flags & 0x40) out.clipDepth = r.u16();
    if (!r.ok()) return cut(error, code == tag::PlaceObject3 ? "PlaceObject3" : "PlaceObject2");
    bool good = code != tag::PlaceObject3 || readEffects(r, flags2, out);
    if ((flags & 0x80) && good && r.ok()) out.clipActions = readClipActions(r, version, counts);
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
