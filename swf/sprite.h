#pragma once

#include <memory>
#include <optional>

#include "swf/character.h"
#include "swf/timelinedef.h"

namespace swf {

// DefineSprite: a character with a timeline of its own. It draws nothing by itself: each
// placed instance keeps its own display list, which the stage walks (swf/stage.h). Buttons
// are sprites too. A scaling grid (DefineScalingGrid) keeps the parts outside its centre
// unscaled when the sprite is scaled.
class Sprite : public Character {
  public:
    Sprite(uint16_t id, std::shared_ptr<const TimelineDef> timeline,
           std::optional<Rect> scalingGrid = {})
        : Character(id), timeline_(std::move(timeline)), scalingGrid_(scalingGrid) {}

    const std::shared_ptr<const TimelineDef>& timeline() const { return timeline_; }
    const std::optional<Rect>& scalingGrid() const { return scalingGrid_; }
    void draw(QPainter&, const ColorTransform&, uint16_t, const DrawOptions&) const override {}

  private:
    std::shared_ptr<const TimelineDef> timeline_;
    std::optional<Rect> scalingGrid_;
};

}  // namespace swf
