#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "swf/actions.h"
#include "swf/character.h"
#include "swf/diagnostics.h"
#include "swf/movie.h"
#include "swf/timelinedef.h"

namespace swf {

class Timeline;

// Limits on what a movie can make the engine build at run time.
constexpr int kMaxNesting = 32;          // sprites inside sprites
constexpr int kMaxLiveObjects = 100000;  // display objects of all timelines together
constexpr int kMaxActionBlocksPerTick = 1000;
// Control tags applied in one step, jumps included: actions that jump back and forth across a
// long timeline stop here instead of hanging the player.
constexpr int64_t kMaxWorkPerTick = 500'000;

struct QueuedActions {
    std::weak_ptr<Timeline> target;  // the timeline may be gone by the time they run
    std::shared_ptr<const ActionList> actions;
};

// What every timeline instance of one playing movie shares. Owned by the player, it
// outlives all the timelines.
struct PlayContext {
    const Movie* movie = nullptr;
    Diagnostics* diag = nullptr;
    Timeline* root = nullptr;
    // Where entered frames put their actions; null while frames are entered without running
    // actions (the player's own gotoFrame).
    std::deque<QueuedActions>* queue = nullptr;
    int liveObjects = 0;
    int64_t tick = 0;  // counts the player's frame steps
    int64_t work = 0;  // control tags applied since the step began
    // Set once the object limit refused an object in this step: a refused sprite's tree is
    // let go, so without it the next one would be built in full and refused again.
    bool full = false;
    // Counts changes to what any display list shows; a frame whose count did not move looks
    // as the one before it and need not be drawn again.
    uint64_t displayChanges = 0;
};

// Where one object of a display list sits and how it looks.
struct Placement {
    int32_t charId = -1;
    Matrix matrix;
    ColorTransform cx;
    uint16_t ratio = 0;
    uint16_t clipDepth = 0;  // > 0: a clip layer masking the depths above it up to this one
    bool visible = true;
    std::string name;
    Effects effects;
};

struct DisplayObject {
    // Names this object for the drawing of later frames: unique among every object any
    // player ever made, so an object that replaced another is never taken for it.
    uint64_t key = 0;
    // Moves on every change to how the object looks that its placement does not show.
    uint32_t version = 0;
    Placement p;
    std::shared_ptr<const Character> character;  // null when the id names nothing drawable
    std::shared_ptr<Timeline> sprite;            // the instance's timeline for a sprite
};

// A playing instance of a timeline: the root's or one placed sprite's. It owns its display
// list (by depth) and the instances of the sprites on it.
class Timeline : public ActionTarget, public std::enable_shared_from_this<Timeline> {
  public:
    // `parent` is the timeline whose display list holds this one (empty for the root).
    Timeline(std::shared_ptr<const TimelineDef> def, PlayContext& ctx,
             std::weak_ptr<Timeline> parent, int nesting);
    ~Timeline() override;

    // ActionTarget. gotoFrame clamps to the frames loaded; going to the frame already shown
    // changes nothing. Frames are 0-based.
    int currentFrame() const override { return current_; }
    void gotoFrame(int frame) override;
    int totalFrames() const override { return def_->framesLoaded(); }
    int labelFrame(const std::string& label) const override;
    void setPlaying(bool on) override { playing_ = on; }
    std::shared_ptr<ActionTarget> resolve(const std::string& path) override;
    bool exhausted() const override { return ctx_.work > kMaxWorkPerTick; }

    bool playing() const { return playing_; }
    const TimelineDef& def() const { return *def_; }
    const std::map<uint16_t, DisplayObject>& displayList() const { return list_; }

    // Every change to a display list goes through these (the frame tags' and the scripts'),
    // so the player sees each one: a placement that differs from the object's own, or a
    // change to how the object looks that no placement field holds. False: no object there.
    bool setPlacement(uint16_t depth, const Placement& p);
    bool markChanged(uint16_t depth);

    // One frame step: if playing, the next frame (after the last one: frame 0 when `loop`,
    // else the timeline stops; a frame still loading is waited for), then every sprite that
    // was already there before this step takes its own step (sprites always loop).
    void advance(bool loop);
    // False when no step can change this timeline or any sprite on it: each is stopped, or
    // plays a single frame that has loaded in full.
    bool canChange() const;

  private:
    void enter(int frame, bool queueActions);
    void applyTags(const FrameDef& frame);
    void place(const PlaceObject& po);
    void rebuildTo(int frame);
    void queueActionsOf(int frame);
    DisplayObject makeObject(const Placement& p);
    void insert(uint16_t depth, DisplayObject obj);
    void erase(uint16_t depth);
    std::shared_ptr<Timeline> child(const std::string& name);

    std::shared_ptr<const TimelineDef> def_;
    PlayContext& ctx_;
    std::weak_ptr<Timeline> parent_;  // weak: a running action block may outlive its parent
    int nesting_;
    int current_ = -1;
    bool playing_ = true;
    int64_t createdTick_;
    std::map<uint16_t, DisplayObject> list_;
};

// Applies the fields a PlaceObject carries to a placement (a new one or the one it moves).
void applyPlaceFields(Placement& p, const PlaceObject& po);

}  // namespace swf
