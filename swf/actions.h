#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace swf {

// The part of an AVM1 action block the engine runs: timeline control (stop, play, next and
// previous frame, go to a frame or a label, also with a constant pushed before it) and the
// target it acts on. Any other action is kept only as a marker that clears the value stack,
// so a computed frame number is never mistaken for a constant one.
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
        Other,         // anything else: clears the stack
    };
    struct Constant {  // an index into the block's constant pool
        uint16_t index = 0;
    };
    using Value =
        std::variant<std::monostate, double, std::string, Constant>;  // monostate: unknown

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
    virtual int labelFrame(const std::string& label) const = 0;  // -1 when unknown
    virtual void setPlaying(bool on) = 0;
    // The timeline a SetTarget path names, relative to this one; null when none.
    virtual ActionTarget* resolve(const std::string& path) = 0;
};

// Runs one action block on `self`. Returns the number of actions executed.
int runActions(const ActionList& actions, ActionTarget& self);

}  // namespace swf
