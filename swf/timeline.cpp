#include "swf/timeline.h"

#include <algorithm>
#include <cctype>

#include "swf/moviesound.h"
#include "swf/sprite.h"

namespace swf {

void applyPlaceFields(Placement& p, const PlaceObject& po) {
    if (po.charId >= 0) p.charId = po.charId;
    if (po.matrix) p.matrix = *po.matrix;
    if (po.cx) p.cx = *po.cx;
    if (po.ratio) p.ratio = *po.ratio;
    if (po.clipDepth) p.clipDepth = *po.clipDepth;
    if (po.visible) p.visible = *po.visible;
    if (po.name) p.name = *po.name;
    if (po.filters) p.effects.filters = po.filters;
    if (po.blend) p.effects.blend = *po.blend;
    if (po.cacheAsBitmap) p.effects.cacheAsBitmap = *po.cacheAsBitmap;
    if (po.background) p.effects.background = *po.background;
}

Timeline::Timeline(std::shared_ptr<const TimelineDef> def, PlayContext& ctx,
                   std::weak_ptr<Timeline> parent, int nesting)
    : def_(std::move(def)),
      ctx_(ctx),
      parent_(std::move(parent)),
      nesting_(nesting),
      createdTick_(ctx.tick) {}

Timeline::~Timeline() {
    ctx_.liveObjects -= static_cast<int>(list_.size());
    if (streamVoice_ && ctx_.sound) ctx_.sound->stopStream(streamVoice_);
}

void Timeline::setPlaying(bool on) {
    playing_ = on;
    syncStream(on);
}

int Timeline::labelFrame(const std::string& label) const {
    return def_->labelFrame(label);
}

void Timeline::gotoFrame(int frame) {
    enter(frame, ctx_.queue != nullptr);
}

void Timeline::enter(int frame, bool queueActions) {
    int loaded = def_->framesLoaded();
    if (loaded == 0) return;
    frame = std::clamp(frame, 0, loaded - 1);
    if (frame == current_) return;
    const bool sequential = frame == current_ + 1;
    if (frame > current_) {
        for (int f = current_ + 1; f <= frame; ++f) {
            current_ = f;
            applyTags(def_->frame(f));
        }
    } else {
        rebuildTo(frame);
    }
    current_ = frame;
    if (queueActions) {
        queueActionsOf(frame);
        startSoundsOf(frame);
    }
    syncStream(sequential);
}

// Sounds start with the frame that is shown, not with the frames a jump passes over.
void Timeline::startSoundsOf(int frame) {
    if (!ctx_.sound) return;
    for (const ControlTag& t : def_->frame(frame).tags)
        if (const StartSound* s = std::get_if<StartSound>(&t)) ctx_.sound->startTag(*s);
}

// A stream plays on while the timeline steps frame by frame; a jump or a stop silences it,
// and a playing timeline picks it up again at the next frame that has sound of its own.
void Timeline::syncStream(bool sequential) {
    if (!ctx_.sound) return;
    auto stream = def_->stream();
    if (!stream) return;
    if (streamVoice_ &&
        (!sequential || !playing_ || !ctx_.sound->mixer()->voiceActive(streamVoice_))) {
        ctx_.sound->stopStream(streamVoice_);
        streamVoice_ = 0;
    }
    if (!streamVoice_ && playing_ && current_ >= 0 && stream->hasBlock(current_))
        streamVoice_ = ctx_.sound->startStream(stream, current_);
}

void Timeline::queueActionsOf(int frame) {
    for (const ControlTag& t : def_->frame(frame).tags)
        if (const DoAction* a = std::get_if<DoAction>(&t))
            ctx_.queue->push_back({weak_from_this(), *a});
}

void Timeline::applyTags(const FrameDef& frame) {
    ctx_.work += static_cast<int64_t>(frame.tags.size());
    for (const ControlTag& t : frame.tags) {
        if (const PlaceObject* po = std::get_if<PlaceObject>(&t))
            place(*po);
        else if (const RemoveObject* rm = std::get_if<RemoveObject>(&t))
            erase(rm->depth);
    }
}

void Timeline::place(const PlaceObject& po) {
    auto it = list_.find(po.depth);
    if (!po.move || it == list_.end()) {
        if (po.charId < 0) return;  // nothing to move and nothing to place
        Placement p;
        applyPlaceFields(p, po);
        insert(po.depth, makeObject(p));
        return;
    }
    DisplayObject& obj = it->second;
    int32_t oldId = obj.p.charId;
    applyPlaceFields(obj.p, po);
    // A move that names another character swaps it in, keeping the placement's fields.
    if (obj.p.charId != oldId) {
        Placement p = obj.p;
        erase(po.depth);
        insert(po.depth, makeObject(p));
    }
}

// Going back replays the frames from the start into plain placements, then keeps every
// object already shown at the same depth with the same character (a sprite keeps playing
// where it is), as the authoring tool expects of a timeline looping back.
void Timeline::rebuildTo(int frame) {
    std::map<uint16_t, Placement> want;
    for (int f = 0; f <= frame; ++f) {
        const FrameDef& def = def_->frame(f);
        ctx_.work += static_cast<int64_t>(def.tags.size());
        for (const ControlTag& t : def.tags) {
            if (const PlaceObject* po = std::get_if<PlaceObject>(&t)) {
                auto it = want.find(po->depth);
                if (!po->move || it == want.end()) {
                    if (po->charId < 0) continue;
                    Placement p;
                    applyPlaceFields(p, *po);
                    want[po->depth] = p;
                } else {
                    applyPlaceFields(it->second, *po);
                }
            } else if (const RemoveObject* rm = std::get_if<RemoveObject>(&t)) {
                want.erase(rm->depth);
            }
        }
    }
    for (auto it = list_.begin(); it != list_.end();) {
        auto w = want.find(it->first);
        if (w == want.end() || w->second.charId != it->second.p.charId) {
            uint16_t depth = it->first;
            ++it;
            erase(depth);
        } else {
            ++it;
        }
    }
    for (auto& [depth, p] : want) {
        auto it = list_.find(depth);
        if (it != list_.end())
            it->second.p = p;
        else
            insert(depth, makeObject(p));
    }
}

DisplayObject Timeline::makeObject(const Placement& p) {
    DisplayObject obj;
    obj.p = p;
    // Checked before a sprite builds its own tree, which would otherwise be built in full
    // only to be refused: sprites that double at every level would take for ever.
    if (ctx_.full || ctx_.liveObjects >= kMaxLiveObjects) return obj;
    // Sprites whose first frames replace each other's objects keep few alive but rebuild
    // whole trees many times over: the step's work bounds that too.
    if (ctx_.work > kMaxWorkPerTick) {
        ctx_.diag->report("limit-work",
                          "frames place more objects in one step than the engine "
                          "builds; the rest are not shown");
        return obj;
    }
    uint16_t id = static_cast<uint16_t>(p.charId);
    obj.character = ctx_.movie->dictionary().get(id);
    if (!obj.character) {
        if (!ctx_.movie->isForeignId(id))
            ctx_.diag->report("missing-character", "a frame places character " +
                                                       std::to_string(id) +
                                                       ", which the movie does not define");
        return obj;
    }
    if (auto sprite = std::dynamic_pointer_cast<const Sprite>(obj.character)) {
        if (nesting_ + 1 > kMaxNesting) {
            ctx_.diag->report("limit-nesting", "sprites are nested deeper than " +
                                                   std::to_string(kMaxNesting) +
                                                   " levels; the inner ones are not shown");
            obj.character.reset();
            return obj;
        }
        obj.sprite =
            std::make_shared<Timeline>(sprite->timeline(), ctx_, weak_from_this(), nesting_ + 1);
        obj.sprite->enter(0, ctx_.queue != nullptr);
    }
    return obj;
}

void Timeline::insert(uint16_t depth, DisplayObject obj) {
    erase(depth);
    if (ctx_.full || ctx_.liveObjects >= kMaxLiveObjects) {
        ctx_.full = true;
        ctx_.diag->report("limit-objects", "more than " + std::to_string(kMaxLiveObjects) +
                                               " objects on the stage; the rest are not shown");
        return;
    }
    ++ctx_.liveObjects;
    list_.emplace(depth, std::move(obj));
}

void Timeline::erase(uint16_t depth) {
    if (list_.erase(depth)) --ctx_.liveObjects;
}

void Timeline::advance(bool loop) {
    int loaded = def_->framesLoaded();
    if (playing_ && loaded > 0) {
        if (current_ + 1 < loaded) {
            enter(current_ + 1, ctx_.queue != nullptr);
        } else if (def_->complete() && loaded > 1) {
            if (loop)
                enter(0, ctx_.queue != nullptr);
            else
                playing_ = false;
        }
    }
    for (auto& [depth, obj] : list_) {
        if (obj.sprite && obj.sprite->createdTick_ < ctx_.tick) obj.sprite->advance(true);
    }
}

static bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::shared_ptr<Timeline> Timeline::child(const std::string& name) {
    for (auto& [depth, obj] : list_)
        if (obj.sprite && sameName(obj.p.name, name)) return obj.sprite;
    return nullptr;
}

// Paths as SetTarget gives them: "/a/b" from the root, "a/b" or "a.b" from here, with
// "_root", "_level0", "_parent", ".." and "this" as steps.
std::shared_ptr<ActionTarget> Timeline::resolve(const std::string& path) {
    std::shared_ptr<Timeline> t = shared_from_this();
    size_t i = 0;
    if (!path.empty() && path[0] == '/') {
        t = ctx_.root->shared_from_this();
        i = 1;
    }
    while (t && i <= path.size()) {
        size_t j = path.find_first_of("/.:", i);
        if (j != std::string::npos && path[j] == '.' && j + 1 < path.size() && path[j + 1] == '.' &&
            j == i) {
            t = t->parent_.lock();  // ".." step
            i = j + 3;
            continue;
        }
        std::string step = path.substr(i, j == std::string::npos ? std::string::npos : j - i);
        if (step.empty() || sameName(step, "this")) {
        } else if (sameName(step, "_root") || sameName(step, "_level0")) {
            t = ctx_.root->shared_from_this();
        } else if (sameName(step, "_parent")) {
            t = t->parent_.lock();
        } else {
            t = t->child(step);
        }
        if (j == std::string::npos) break;
        i = j + 1;
    }
    return t;
}

}  // namespace swf
