#include "swf/button.h"

#include "swf/bitreader.h"
#include "swf/controltags.h"
#include "swf/sprite.h"
#include "swf/tagreader.h"

namespace swf {

ParseResult parseButtonTag(int code, std::span<const uint8_t> body) {
    BitReader r(body);
    uint16_t id = r.u16();
    if (code == 34) {
        r.u8();   // track as menu
        r.u16();  // offset of the actions
    }
    FrameDef up;
    for (;;) {
        uint8_t flags = r.u8();
        if (!r.ok()) return {nullptr, "the button records are cut short"};
        if (flags == 0) break;
        PlaceObject po;
        po.charId = r.u16();
        po.depth = r.u16();
        po.matrix = r.matrix();
        if (code == 34) po.cx = r.cxformWithAlpha();
        if (code == 34 && (flags & 0x10)) {
            auto filters = std::make_shared<FilterList>();
            readFilterList(r, *filters);
            po.filters = std::move(filters);
        }
        if (code == 34 && (flags & 0x20)) po.blend = blendModeFrom(r.u8());
        if (!r.ok()) return {nullptr, "a button record is cut short"};
        if (flags & 0x01) up.tags.emplace_back(po);
    }
    auto timeline = std::make_shared<TimelineDef>();
    timeline->appendFrame(std::move(up));
    timeline->markComplete();
    return {std::make_shared<Sprite>(id, std::move(timeline)), {}};
}

}  // namespace swf
