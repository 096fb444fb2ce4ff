#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace swf {

// The bytes of one action block (a DoAction body, the actions of DoInitAction or of a clip
// event) with the version of the movie that holds it, as the script machine runs them.
struct ActionBlock {
    std::vector<uint8_t> bytes;
    int version = 0;
};
using ActionCode = std::shared_ptr<const ActionBlock>;

// How many actions of each code a block holds, function bodies included.
using ActionCounts = std::array<uint32_t, 256>;

// Walks the action records of a block: counts them into *counts (when given) and checks that
// each record lies inside the block. Reading stops at the end action or the end of the bytes;
// a record cut short sets *error and ends the walk. Returns the block to run, cut after the
// last whole record.
ActionCode scanActions(std::span<const uint8_t> body, int version, ActionCounts* counts,
                       std::string* error);

// The name of an action code ("Push", "GetURL2"), or "0x.." for codes no version defines.
std::string actionName(uint8_t code);
// True for actions the player refuses to carry out, as they reach outside the movie:
// loading and opening addresses, files and other movies.
bool isRefusedAction(uint8_t code);

// Clip event flags of PlaceObject2/3 clip actions, as the 32-bit field of version 6 holds
// them (the 16-bit field of earlier versions is its low half).
enum ClipEvent : uint32_t {
    kEventLoad = 1u << 0,
    kEventEnterFrame = 1u << 1,
    kEventUnload = 1u << 2,
    kEventData = 1u << 8,
    kEventInitialize = 1u << 9,
    kEventConstruct = 1u << 18,
};

struct ClipAction {
    uint32_t events = 0;
    ActionCode code;
};
using ClipActions = std::shared_ptr<const std::vector<ClipAction>>;

// What timeline actions act on: a timeline by its frames and play state, and paths to
// other ones.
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
    // True once the current step has done all the work it may.
    virtual bool exhausted() const { return false; }
};

}  // namespace swf
