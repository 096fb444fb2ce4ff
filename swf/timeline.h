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
class MovieSound;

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
    MovieSound* sound = nullptr;  // null: the timelines play no sound
    // Where entered frames put their actions; null while frames are entered without running
    // actions (the player's own gotoFrame).
    std::deque<QueuedActions>* queue = nullptr;
    int liveObjects = 0;
    int64_t tick = 0;  // counts the player's frame steps
    int64_t work = 0;  // control tags applied since the step began
    // Set once the object limit refused an object in this step: a refused sprite's tree is
    // let go, so without it the next one would be built in full and refused again.
    bool full = false;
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
    void setPlaying(bool on) override;
    std::shared_ptr<ActionTarget> resolve(const std::string& path) override;
    bool exhausted() const override { return ctx_.work > kMaxWorkPerTick; }

    bool playing() const { return playing_; }
    // The mixer voice of this timeline's stream sound while it plays, else 0.
    int streamVoice() const { return streamVoice_; }
    const TimelineDef& def() const { return *def_; }
    const std::map<uint16_t, DisplayObject>& displayList() const { return list_; }

    // One frame step: if playing, the next frame (after the last one: frame 0 when `loop`,
    // else the timeline stops; a frame still loading is waited for), then every sprite that
    // was already there before this step takes its own step (sprites always loop).
    void advance(bool loop);

  private:
    void enter(int frame, bool queueActions);
    void applyTags(const FrameDef& frame);
    void place(const PlaceObject& po);
    void rebuildTo(int frame);
    void queueActionsOf(int frame);
    void startSoundsOf(int frame);
    void syncStream(bool sequential);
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
    int streamVoice_ = 0;
    std::map<uint16_t, DisplayObject> list_;
};

// Applies the fields a PlaceObject carries to a placement (a new one or the one it moves).
void applyPlaceFields(Placement& p, const PlaceObject& po);

}  // namespace swf
