#pragma once

#include <memory>

#include "swf/character.h"
#include "swf/timelinedef.h"

namespace swf {

// DefineSprite: a character with a timeline of its own. It draws nothing by itself: each
// placed instance keeps its own display list, which the stage walks (swf/stage.h).
class Sprite : public Character {
  public:
    Sprite(uint16_t id, std::shared_ptr<const TimelineDef> timeline)
        : Character(id), timeline_(std::move(timeline)) {}

    const std::shared_ptr<const TimelineDef>& timeline() const { return timeline_; }
    void draw(QPainter&, const ColorTransform&, uint16_t, const DrawOptions&) const override {}

  private:
    std::shared_ptr<const TimelineDef> timeline_;
};

}  // namespace swf
