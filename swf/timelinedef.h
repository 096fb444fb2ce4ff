#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "swf/actions.h"
#include "swf/effects.h"
#include "swf/sound.h"
#include "swf/types.h"

namespace swf {

class StreamSound;

// PlaceObject, PlaceObject2 and PlaceObject3 in one form; fields the tag leaves out are empty.
struct PlaceObject {
    uint16_t depth = 0;
    bool move = false;    // modifies the object at `depth` instead of placing a new one
    int32_t charId = -1;  // -1: no character
    std::optional<Matrix> matrix;
    std::optional<ColorTransform> cx;
    std::optional<uint16_t> ratio;
    std::optional<std::string> name;
    std::optional<uint16_t> clipDepth;
    std::optional<bool> visible;
    // PlaceObject3 and button records of version 8 on.
    std::shared_ptr<const FilterList> filters;  // null: the tag has no filter list
    std::optional<BlendMode> blend;
    std::optional<bool> cacheAsBitmap;
    std::optional<Rgba> background;
    ClipActions clipActions;  // PlaceObject2/3 clip event handlers
};

struct RemoveObject {
    uint16_t depth = 0;
};

using DoAction = ActionCode;

// DoInitAction: runs once per movie, before the actions of the frame that holds it.
struct InitAction {
    uint16_t spriteId = 0;
    ActionCode code;
};

using ControlTag = std::variant<PlaceObject, RemoveObject, DoAction, InitAction, StartSound>;

// What one frame does to its timeline, in the file's order.
struct FrameDef {
    std::vector<ControlTag> tags;
};

// The frames and labels of a timeline: the movie's root, filled by the loader thread while
// the UI thread plays the frames already there, or a sprite's, complete when it is defined.
// Frames are only appended, and a frame once appended never changes or moves, so a reference
// from frame() stays valid for the life of the definition.
class TimelineDef {
  public:
    void appendFrame(FrameDef frame);
    // `frame` is 0-based; labels compare without regard to ASCII case. The first one wins.
    void addLabel(const std::string& label, int frame);
    void markComplete() { complete_ = true; }

    int framesLoaded() const { return loaded_; }
    bool complete() const { return complete_; }
    const FrameDef& frame(int index) const;          // 0 <= index < framesLoaded()
    int labelFrame(const std::string& label) const;  // -1 when there is none
    std::map<std::string, int> labels() const;
    // The timeline's stream sound (swf/streamsound.h), null without one. Set by the loader
    // before the frames it belongs to.
    void setStream(std::shared_ptr<const StreamSound> s);
    std::shared_ptr<const StreamSound> stream() const;

  private:
    mutable std::mutex mutex_;
    std::deque<FrameDef> frames_;
    std::map<std::string, int> labels_;
    std::atomic<int> loaded_{0};
    std::atomic<bool> complete_{false};
    std::shared_ptr<const StreamSound> stream_;
};

}  // namespace swf
