#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace swf {

class ActionTarget;

// The part of an AVM1 action block the engine runs: timeline control (stop, play, next and
// previous frame, go to a frame or a label, with the frame pushed as a constant or counted
// from _currentframe), the target it acts on, and the movie-clip methods of the same names
// called on _root, _parent, this or a named instance. Any other action is kept only as a
// marker that clears the value stack, so a value the engine cannot know is never mistaken
// for one it can.
struct Action {
    enum class Op : uint8_t {
        Stop,
        Play,
        NextFrame,
        PrevFrame,
        GotoFrame,     // frame: 0-based
        GotoLabel,     // text
        GotoFrame2,    // play, frame: scene bias; the frame comes off the stack
        SetTarget,     // text; empty: back to the block's own timeline
        SetTarget2,    // target comes off the stack
        Push,          // values
        ConstantPool,  // constants
        GetVariable,   // name off the stack: a movie clip by name or path, or a frame counter
        GetMember,     // member name and object off the stack
        CallMethod,    // method name, object, argument count and arguments off the stack
        CallFunction,  // function name, argument count and arguments off the stack
        Pop,
        Add,  // two numbers off the stack, their sum on
        Subtract,
        Other,  // anything else: clears the stack
    };
    struct Constant {  // an index into the block's constant pool
        uint16_t index = 0;
    };
    struct Clip {  // a movie clip the block has looked up; it may be gone by its use
        std::weak_ptr<ActionTarget> target;
    };
    using Value =
        std::variant<std::monostate, double, std::string, Constant, Clip>;  // monostate: unknown

    Op op = Op::Other;
    int32_t frame = 0;
    bool play = false;
    std::string text;
    std::vector<Value> values;
};

using ActionList = std::vector<Action>;

// Parses a DoAction body (or the actions of DoInitAction after its sprite id). Reading stops
// at the end action or the end of the bytes; a record cut short ends the list and sets
// *error. Function bodies are stepped over, since nothing calls them.
std::shared_ptr<const ActionList> parseActions(std::span<const uint8_t> body, std::string* error);

// What actions act on: a timeline by its frames and play state, and paths to other ones.
class ActionTarget {
  public:
    virtual ~ActionTarget() = default;
    virtual int currentFrame() const = 0;   // 0-based
    virtual void gotoFrame(int frame) = 0;  // clamps; queues that frame's actions
    virtual int totalFrames() const = 0;
    virtual int labelFrame(const std::string& label) const = 0;  // -1 when unknown
    virtual void setPlaying(bool on) = 0;
    // The timeline a path names ("/a/b", "a.b", "_root", "_parent", "this", an instance
    // name), relative to this one; null when none.
    virtual std::shared_ptr<ActionTarget> resolve(const std::string& path) = 0;
    // True once the current step has done all the work it may; the rest of a block is skipped.
    virtual bool exhausted() const { return false; }
};

// Runs one action block on `self`. Every timeline it acts on is held while it runs, so an
// action that removes one from the stage leaves the rest of the block harmless. Returns
// the number of actions executed.
int runActions(const ActionList& actions, const std::shared_ptr<ActionTarget>& self);

}  // namespace swf
