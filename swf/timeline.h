#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "swf/actions.h"
#include "swf/character.h"
#include "swf/diagnostics.h"
#include "swf/movie.h"
#include "swf/scripting.h"
#include "swf/soundtransform.h"
#include "swf/timelinedef.h"

namespace swf {

namespace avm1 {
class Object;
}

class Timeline;
class MovieSound;

// Limits on what a movie can make the engine build at run time.
constexpr int kMaxNesting = 32;          // sprites inside sprites
constexpr int kMaxLiveObjects = 100000;  // display objects of all timelines together
// Queued blocks and handlers in one step; each one's actions also count as work.
constexpr int kMaxActionBlocksPerTick = 200000;
// Control tags applied in one step, jumps included: actions that jump back and forth across a
// long timeline stop here instead of hanging the player.
constexpr int64_t kMaxWorkPerTick = 500'000;

// Display list depths as scripts number them are these less kScriptDepthOffset: a frame's
// depth 1 is script depth -16383, and script depth 0 is where scripts start placing clips.
constexpr int kScriptDepthOffset = 16384;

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
    int64_t tick = 0;                 // counts the player's frame steps
    int64_t work = 0;                 // control tags applied and actions run since the step began
    int64_t startMs = 0;              // the clock when the movie started, for getTimer
    ScriptEngine* scripts = nullptr;  // null: frames run no scripts
    std::set<const ActionBlock*> initDone;  // DoInitAction blocks already run
    // Set once the object limit refused an object in this step: a refused sprite's tree is
    // let go, so without it the next one would be built in full and refused again.
    bool full = false;
    // Clips placed while frames are entered are constructed (class, initialize events) before
    // the actions of the frame that placed them: they wait here until that frame queues them.
    std::vector<QueuedActions> constructs;
    int instances = 0;  // clips placed without a name are called "instance1", "instance2"...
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
    ClipActions clipActions;
};

struct DisplayObject {
    Placement p;
    std::shared_ptr<const Character> character;  // null when the id names nothing drawable
    std::shared_ptr<Timeline> sprite;            // the instance's timeline for a sprite
    bool dynamic = false;            // placed or moved by a script: frames leave it alone
    avm1::Object* script = nullptr;  // the script object of a text field, once made
    // Names this object for the drawing of later frames: unique among every object any
    // player ever made, so an object that replaced another is never taken for it.
    uint64_t key = 0;
};

// A new key for something drawn (DisplayObject::key).
uint64_t newDisplayKey();

using DisplayList = std::map<int32_t, DisplayObject>;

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
    // What scripts set for the sound of this clip and the clips inside it.
    const SoundTransform& soundTransform() const { return soundTransform_; }
    void setSoundTransform(const SoundTransform& t);
    const TimelineDef& def() const { return *def_; }
    const std::shared_ptr<const TimelineDef>& defPtr() const { return def_; }
    const DisplayList& displayList() const { return list_; }

    // What scripts see and change. Every change of the display list goes through these, and
    // each counts in PlayContext::displayChanges.
    std::shared_ptr<Timeline> parent() const { return parent_.lock(); }
    int depth() const { return depth_; }  // the key of this timeline in its parent's list
    int characterId() const { return charId_; }
    int64_t createdTick() const { return createdTick_; }
    avm1::Object* scriptObject() const { return script_; }
    void setScriptObject(avm1::Object* o) { script_ = o; }
    DisplayObject* objectAt(int depth);
    // The placement of this timeline in its parent (null for the root).
    const Placement* placement() const;
    // Changes the placement of the object at `depth`; nothing when there is none.
    void editPlacement(int depth, const std::function<void(Placement&)>& edit);
    // Places a new sprite instance (or an empty clip for a null definition) at `depth`,
    // replacing what was there; null when the limits refuse it.
    std::shared_ptr<Timeline> attach(int depth, const Placement& p,
                                     std::shared_ptr<const TimelineDef> def);
    // Places any character (a text field made by a script) at `depth`.
    bool attachCharacter(int depth, const Placement& p, std::shared_ptr<const Character> c);
    void removeAt(int depth);
    void swapDepths(int a, int b);
    void replaceCharacter(int depth, std::shared_ptr<const Character> c);
    std::shared_ptr<Timeline> childNamed(const std::string& name) { return child(name); }
    // The object of the lowest depth with this instance name (ASCII case ignored unless
    // `exactCase`); null when none.
    DisplayObject* findByName(const std::string& name, bool exactCase);
    // Drawn under the display list: what the drawing methods of scripts made.
    const std::shared_ptr<const Character>& drawing() const { return drawing_; }
    void setDrawing(std::shared_ptr<const Character> c);
    uint64_t drawingKey() const { return drawingKey_; }
    PlayContext& context() const { return ctx_; }
    // A clip a script set as this one's mask (setMask); the mask itself is not drawn.
    std::shared_ptr<Timeline> mask() const { return mask_.lock(); }
    void setMask(const std::shared_ptr<Timeline>& m);
    bool isMask() const { return maskOf_ > 0; }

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
    void queueActionsOf(int frame, size_t at, const std::vector<ActionCode>& inits,
                        const std::vector<QueuedActions>& constructs);
    void startSoundsOf(int frame);
    void syncStream(bool sequential);
    DisplayObject makeObject(const Placement& p);
    void startSprite(DisplayObject& obj, const ClipActions& actions);
    void insert(int32_t depth, DisplayObject obj);
    void erase(int32_t depth);
    void indexName(const std::string& name, int depth, bool add);
    std::shared_ptr<Timeline> child(const std::string& name);

    std::shared_ptr<const TimelineDef> def_;
    PlayContext& ctx_;
    std::weak_ptr<Timeline> parent_;  // weak: a running action block may outlive its parent
    int nesting_;
    int current_ = -1;
    bool playing_ = true;
    int64_t createdTick_;
    DisplayList list_;
    std::unordered_map<std::string, std::set<int32_t>> names_;  // folded name -> depths
    int depth_ = 0;
    int charId_ = -1;
    avm1::Object* script_ = nullptr;
    std::shared_ptr<const Character> drawing_;
    uint64_t drawingKey_ = 0;
    std::weak_ptr<Timeline> mask_;
    int maskOf_ = 0;                        // clips this one masks
    std::vector<ActionCode> pendingInits_;  // DoInitAction of frames entered in this move
    int streamVoice_ = 0;
    SoundTransform soundTransform_;
};

// Applies the fields a PlaceObject carries to a placement (a new one or the one it moves).
void applyPlaceFields(Placement& p, const PlaceObject& po);

}  // namespace swf
