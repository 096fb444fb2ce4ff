#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "swf/actions.h"

namespace swf {

class Timeline;
class Clock;
struct PlayContext;

// An action block waiting to run on a timeline, or a handler of its clip object.
struct QueuedActions {
    std::weak_ptr<Timeline> target;  // the timeline may be gone by the time they run
    ActionCode actions;              // null: only `handler` is called
    const char* handler = nullptr;   // "onLoad", "onUnload": called on the clip object
    std::shared_ptr<Timeline> keep;  // a removed timeline kept for its unload event
};

// What the engine asks of the script machine of one playing movie. Everything runs on the
// UI thread, inside the player's frame step; no call ever blocks or throws.
class ScriptEngine {
  public:
    virtual ~ScriptEngine() = default;
    // Runs one queued block or handler.
    virtual void run(const QueuedActions& q) = 0;
    // After the frame actions of a step: enterFrame events and handlers, then the intervals
    // that are due on the movie's clock.
    virtual void frameEvents(Timeline& root) = 0;
    // Before the enterFrame events of a step: the mixer handles of the sounds that have
    // played to their end since the last step (their Sound objects' onSoundComplete).
    virtual void soundsEnded(const std::vector<int>& handles) = 0;
    // At the end of a step: text fields bound to variables follow them; garbage is freed.
    virtual void endStep(Timeline& root) = 0;
    // A clip placed by a frame with clip actions (events, class of its symbol).
    virtual void placed(const std::shared_ptr<Timeline>& t, const ClipActions& actions) = 0;
    // A clip is taken off the stage: its unload event and handler are queued.
    virtual void removed(const std::shared_ptr<Timeline>& t) = 0;
    virtual void setTrace(bool on) = 0;
    // A variable as the root timeline's scripts name it ("score", "_root.clip.x",
    // "/clip:name"), as text; nothing when it is undefined. For tests and tools.
    virtual std::optional<std::string> variable(const std::string& name) = 0;
    virtual size_t liveObjects() const = 0;
    // False when no step would run a script: nothing handles enterFrame, no interval is
    // set. The player's clock then sleeps while its timelines stand still.
    virtual bool wantsFrames() const { return true; }
};

std::unique_ptr<ScriptEngine> makeScriptEngine(int version, PlayContext& ctx, const Clock& clock);

}  // namespace swf
