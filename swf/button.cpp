/*
 * Builds one-frame sprites from button records and rebuilds sprites already in the dictionary. The
 * parser walks the records up to a zero flag byte and places the up-state ones in a single frame.
 * The two apply functions look a character up by id, make a new Sprite with one property changed
 * and add it under the same id, so they must come after its definition.
 */
#include "swf/button.h"

#include "swf/bitreader.h"
#include "swf/controltags.h"
#include "swf/dictionary.h"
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
        // Tested before the zero flag, so a list that lacks its end byte is an error and not a
        // normal end.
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
        // Records for other states are still read in full, because a record has no length field
        // and the next one starts where this one ends.
        if (flags & 0x01) up.tags.emplace_back(po);
    }
    auto timeline = std::make_shared<TimelineDef>();
    timeline->appendFrame(std::move(up));
    timeline->markComplete();
    return {std::make_shared<Sprite>(id, std::move(timeline)), {}};
}

namespace {

bool failed(std::string* error, const std::string& what) {
    if (error) *error = what;
    return false;
}

}  // namespace

bool applyButtonCxform(std::span<const uint8_t> body, Dictionary& dict, std::string* error) {
    BitReader r(body);
    uint16_t id = r.u16();
    ColorTransform cx = r.cxform();
    if (!r.ok()) return failed(error, "button colour transform cut short");
    auto button = std::dynamic_pointer_cast<const Sprite>(dict.get(id));
    // Buttons built by parseButtonTag have exactly one frame, so a sprite with any other count is
    // refused.
    if (!button || button->timeline()->framesLoaded() != 1)
        return failed(error, "button " + std::to_string(id) + " is not defined");
    // A copy, so the timeline the existing sprite holds stays unchanged.
    FrameDef up = button->timeline()->frame(0);
    for (ControlTag& t : up.tags)
        if (PlaceObject* po = std::get_if<PlaceObject>(&t)) po->cx = cx;
    auto timeline = std::make_shared<TimelineDef>();
    timeline->appendFrame(std::move(up));
    timeline->markComplete();
    // Passing the old grid on keeps a scaling grid that was applied earlier.
    dict.add(std::make_shared<Sprite>(id, std::move(timeline), button->scalingGrid()));
    return true;
}

bool applyScalingGrid(std::span<const uint8_t> body, Dictionary& dict, std::string* error) {
    BitReader r(body);
    uint16_t id = r.u16();
    Rect grid = r.rect();
    if (!r.ok()) return failed(error, "scaling grid cut short");
    auto sprite = std::dynamic_pointer_cast<const Sprite>(dict.get(id));
    if (!sprite) return failed(error, "character " + std::to_string(id) + " is not a sprite");
    if (grid.width() <= 0 || grid.height() <= 0)
        return failed(error, "sprite " + std::to_string(id) + ": empty scaling grid");
    // The timeline is shared with the old sprite; only the grid differs.
    dict.add(std::make_shared<Sprite>(id, sprite->timeline(), grid));
    return true;
}

}  // namespace swf
