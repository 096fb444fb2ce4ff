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
// after it but keeps the placement.
void readEffects(BitReader& r, uint8_t flags2, PlaceObject& out) {
    if (flags2 & 0x01) {
        auto filters = std::make_shared<FilterList>();
        bool good = readFilterList(r, *filters);
        out.filters = std::move(filters);
        if (!good) return;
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
}

}  // namespace

bool parsePlaceObject(int code, std::span<const uint8_t> body, PlaceObject& out,
                      std::string* error) {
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
    if (code == tag::PlaceObject3) readEffects(r, flags2, out);
    // Clip actions (flag 0x80) only answer events the engine does not raise.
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
