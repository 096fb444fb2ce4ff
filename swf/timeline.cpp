#include "swf/timeline.h"

#include <algorithm>
#include <atomic>
#include <cctype>

#include "swf/moviesound.h"
#include "swf/sprite.h"

namespace swf {

namespace {

std::atomic<uint64_t> nextKey{1};

// Whether two placements draw the same; names and clip events do not show.
bool sameLook(const Placement& a, const Placement& b) {
    const Effects &x = a.effects, &y = b.effects;
    return a.charId == b.charId && a.matrix == b.matrix && a.cx == b.cx && a.ratio == b.ratio &&
           a.clipDepth == b.clipDepth && a.visible == b.visible && x.filters == y.filters &&
           x.blend == y.blend && x.cacheAsBitmap == y.cacheAsBitmap && x.background == y.background;
}

}  // namespace

uint64_t newDisplayKey() {
    return nextKey.fetch_add(1, std::memory_order_relaxed);
}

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
    if (po.clipActions) p.clipActions = po.clipActions;
}

Timeline::Timeline(std::shared_ptr<const TimelineDef> def, PlayContext& ctx,
                   std::weak_ptr<Timeline> parent, int nesting)
    : def_(std::move(def)),
      ctx_(ctx),
      parent_(std::move(parent)),
      nesting_(nesting),
      createdTick_(ctx.tick) {}

Timeline::~Timeline() {
    if (auto m = mask_.lock()) --m->maskOf_;
    ctx_.liveObjects -= static_cast<int>(list_.size());
    if (streamVoice_ && ctx_.sound) ctx_.sound->stopStream(streamVoice_);
}

void Timeline::setPlaying(bool on) {
    playing_ = on;
    syncStream(on);
}

void Timeline::setSoundTransform(const SoundTransform& t) {
    soundTransform_ = t;
    if (ctx_.sound) ctx_.sound->refreshGains();
}

int Timeline::labelFrame(const std::string& label) const {
    return def_->labelFrame(label);
}

void Timeline::gotoFrame(int frame) {
    enter(frame, ctx_.queue != nullptr);
}

// A timeline's own actions run before those of the clips its frame placed: they are put
// in the queue ahead of what the new clips queued while the frame was applied.
void Timeline::enter(int frame, bool queueActions) {
    int loaded = def_->framesLoaded();
    if (loaded == 0) return;
    frame = std::clamp(frame, 0, loaded - 1);
    if (frame == current_) return;
    const bool sequential = frame == current_ + 1;
    const bool shown = queueActions;  // entered by playing or by a script, not by a seek
    queueActions = queueActions && ctx_.queue && ctx_.scripts;
    size_t mark = queueActions ? ctx_.queue->size() : 0;
    size_t constructMark = ctx_.constructs.size();
    std::vector<ActionCode> inits;
    if (frame > current_) {
        for (int f = current_ + 1; f <= frame; ++f) {
            current_ = f;
            const FrameDef& def = def_->frame(f);
            if (queueActions)
                for (const ControlTag& t : def.tags)
                    if (const InitAction* i = std::get_if<InitAction>(&t))
                        if (i->code && ctx_.initDone.insert(i->code.get()).second)
                            inits.push_back(i->code);
            applyTags(def);
        }
    } else {
        rebuildTo(frame);
    }
    current_ = frame;
    std::vector<QueuedActions> constructs;
    if (constructMark < ctx_.constructs.size()) {
        constructs.assign(ctx_.constructs.begin() + static_cast<long>(constructMark),
                          ctx_.constructs.end());
        ctx_.constructs.resize(constructMark);
    }
    if (queueActions) queueActionsOf(frame, std::min(mark, ctx_.queue->size()), inits, constructs);
    if (shown) startSoundsOf(frame);
    syncStream(sequential);
}

// Sounds start with the frame that is shown, not with the frames a jump passes over.
void Timeline::startSoundsOf(int frame) {
    if (!ctx_.sound) return;
    for (const ControlTag& t : def_->frame(frame).tags)
        if (const StartSound* s = std::get_if<StartSound>(&t)) ctx_.sound->startTag(*s, this);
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
        streamVoice_ = ctx_.sound->startStream(stream, current_, this);
}

void Timeline::queueActionsOf(int frame, size_t at, const std::vector<ActionCode>& inits,
                              const std::vector<QueuedActions>& constructs) {
    std::vector<QueuedActions> mine;
    mine.reserve(inits.size() + constructs.size());
    for (const ActionCode& code : inits) mine.push_back({weak_from_this(), code});
    mine.insert(mine.end(), constructs.begin(), constructs.end());
    for (const ControlTag& t : def_->frame(frame).tags)
        if (const DoAction* a = std::get_if<DoAction>(&t)) mine.push_back({weak_from_this(), *a});
    ctx_.queue->insert(ctx_.queue->begin() + static_cast<long>(at), mine.begin(), mine.end());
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
    if (obj.dynamic) return;  // a script has taken it over
    int32_t oldId = obj.p.charId;
    const Placement before = obj.p;
    if (po.name) indexName(obj.p.name, po.depth, false);
    applyPlaceFields(obj.p, po);
    if (po.name) indexName(obj.p.name, po.depth, true);
    if (!sameLook(before, obj.p)) ++ctx_.displayChanges;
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
        auto w = want.find(static_cast<uint16_t>(std::clamp(it->first, 0, 65535)));
        if (!it->second.dynamic && (w == want.end() || w->second.charId != it->second.p.charId)) {
            int32_t depth = it->first;
            ++it;
            erase(depth);
        } else {
            ++it;
        }
    }
    for (auto& [depth, wanted] : want) {
        const Placement& p = wanted;
        auto it = list_.find(depth);
        if (it != list_.end()) {
            if (it->second.dynamic) continue;
            // A structured binding is named again to be captured (clang 14 cannot capture one).
            const Placement& wanted = p;
            editPlacement(depth, [&wanted](Placement& q) {
                std::string name = std::move(q.name);
                q = wanted;
                if (q.name.empty()) q.name = std::move(name);  // keeps the name it was given
            });
        } else {
            insert(depth, makeObject(p));
        }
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
        obj.sprite->charId_ = id;
        startSprite(obj, p.clipActions);
    }
    return obj;
}

// A new sprite instance: the script machine learns of it (its class, its clip events) before
// its first frame is entered.
void Timeline::startSprite(DisplayObject& obj, const ClipActions& actions) {
    if (ctx_.scripts && ctx_.queue) ctx_.scripts->placed(obj.sprite, actions);
    obj.sprite->enter(0, ctx_.queue != nullptr);
}

void Timeline::insert(int32_t depth, DisplayObject obj) {
    erase(depth);
    if (obj.sprite) obj.sprite->depth_ = depth;
    if (obj.sprite && obj.p.name.empty())
        obj.p.name = "instance" + std::to_string(++ctx_.instances);
    if (ctx_.full || ctx_.liveObjects >= kMaxLiveObjects) {
        ctx_.full = true;
        ctx_.diag->report("limit-objects", "more than " + std::to_string(kMaxLiveObjects) +
                                               " objects on the stage; the rest are not shown");
        return;
    }
    ++ctx_.liveObjects;
    indexName(obj.p.name, depth, true);
    ++ctx_.displayChanges;
    if (!obj.key) obj.key = newDisplayKey();
    list_.emplace(depth, std::move(obj));
}

void Timeline::erase(int32_t depth) {
    auto it = list_.find(depth);
    if (it == list_.end()) return;
    if (it->second.sprite && ctx_.scripts) ctx_.scripts->removed(it->second.sprite);
    indexName(it->second.p.name, depth, false);
    list_.erase(it);
    --ctx_.liveObjects;
    ++ctx_.displayChanges;
}

DisplayObject* Timeline::objectAt(int depth) {
    auto it = list_.find(depth);
    return it == list_.end() ? nullptr : &it->second;
}

const Placement* Timeline::placement() const {
    auto p = parent_.lock();
    if (!p) return nullptr;
    auto it = p->list_.find(depth_);
    return it != p->list_.end() && it->second.sprite.get() == this ? &it->second.p : nullptr;
}

void Timeline::editPlacement(int depth, const std::function<void(Placement&)>& edit) {
    auto it = list_.find(depth);
    if (it == list_.end()) return;
    const Placement before = it->second.p;
    edit(it->second.p);
    if (!sameLook(before, it->second.p)) ++ctx_.displayChanges;
    if (it->second.p.name != before.name) {
        const std::string& name = before.name;
        indexName(name, depth, false);
        indexName(it->second.p.name, depth, true);
    }
}

// Instance names, folded to lower case, to the depths that carry them: scripts look names
// up on every variable access, so a long display list is not searched each time.
void Timeline::indexName(const std::string& name, int depth, bool add) {
    if (name.empty()) return;
    std::string key = name;
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (add) {
        names_[key].insert(depth);
        return;
    }
    auto it = names_.find(key);
    if (it == names_.end()) return;
    it->second.erase(depth);
    if (it->second.empty()) names_.erase(it);
}

DisplayObject* Timeline::findByName(const std::string& name, bool exactCase) {
    std::string key = name;
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto it = names_.find(key);
    if (it == names_.end()) return nullptr;
    for (int depth : it->second) {
        auto obj = list_.find(depth);
        if (obj == list_.end()) continue;
        if (!exactCase || obj->second.p.name == name) return &obj->second;
    }
    return nullptr;
}

void Timeline::setDrawing(std::shared_ptr<const Character> c) {
    drawing_ = std::move(c);
    drawingKey_ = newDisplayKey();
    ++ctx_.displayChanges;
}

std::shared_ptr<Timeline> Timeline::attach(int depth, const Placement& p,
                                           std::shared_ptr<const TimelineDef> def) {
    if (ctx_.full || ctx_.liveObjects >= kMaxLiveObjects || nesting_ + 1 > kMaxNesting) {
        ctx_.diag->report("limit-objects", "more than " + std::to_string(kMaxLiveObjects) +
                                               " objects or " + std::to_string(kMaxNesting) +
                                               " levels of clips; the rest are not shown");
        return nullptr;
    }
    if (!def) {
        auto empty = std::make_shared<TimelineDef>();
        empty->appendFrame({});
        empty->markComplete();
        def = std::move(empty);
    }
    DisplayObject obj;
    obj.p = p;
    obj.dynamic = true;
    obj.character =
        p.charId >= 0 ? ctx_.movie->dictionary().get(static_cast<uint16_t>(p.charId)) : nullptr;
    obj.sprite = std::make_shared<Timeline>(std::move(def), ctx_, weak_from_this(), nesting_ + 1);
    obj.sprite->charId_ = p.charId;
    obj.sprite->depth_ = depth;
    std::shared_ptr<Timeline> t = obj.sprite;
    startSprite(obj, p.clipActions);
    insert(depth, std::move(obj));
    return list_.count(depth) && list_[depth].sprite == t ? t : nullptr;
}

bool Timeline::attachCharacter(int depth, const Placement& p, std::shared_ptr<const Character> c) {
    DisplayObject obj;
    obj.p = p;
    obj.dynamic = true;
    obj.character = std::move(c);
    insert(depth, std::move(obj));
    return list_.count(depth) > 0;
}

void Timeline::setMask(const std::shared_ptr<Timeline>& m) {
    ++ctx_.displayChanges;
    if (auto old = mask_.lock()) --old->maskOf_;
    mask_.reset();
    if (!m || m.get() == this) return;
    mask_ = m;
    ++m->maskOf_;
}

void Timeline::removeAt(int depth) {
    erase(depth);
}

void Timeline::swapDepths(int a, int b) {
    if (a == b) return;
    ++ctx_.displayChanges;
    auto ia = list_.find(a), ib = list_.find(b);
    DisplayObject oa, ob;
    bool hasA = ia != list_.end(), hasB = ib != list_.end();
    if (hasA) {
        oa = std::move(ia->second);
        list_.erase(ia);
        indexName(oa.p.name, a, false);
    }
    if (hasB) {
        ob = std::move(list_.find(b)->second);
        list_.erase(b);
        indexName(ob.p.name, b, false);
    }
    if (hasA) {
        oa.dynamic = true;
        if (oa.sprite) oa.sprite->depth_ = b;
        indexName(oa.p.name, b, true);
        list_.emplace(b, std::move(oa));
    }
    if (hasB) {
        ob.dynamic = true;
        if (ob.sprite) ob.sprite->depth_ = a;
        indexName(ob.p.name, a, true);
        list_.emplace(a, std::move(ob));
    }
}

void Timeline::replaceCharacter(int depth, std::shared_ptr<const Character> c) {
    auto it = list_.find(depth);
    if (it == list_.end()) return;
    it->second.character = std::move(c);
    ++ctx_.displayChanges;
}

// The actions of the clips that were already there run before this timeline's own, those of
// the clips its new frame placed after them, as the authoring tool documents.
void Timeline::advance(bool loop) {
    int loaded = def_->framesLoaded();
    const size_t mark = ctx_.queue ? ctx_.queue->size() : 0;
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
    const size_t mine = ctx_.queue ? ctx_.queue->size() : 0;
    for (auto& [depth, obj] : list_) {
        if (obj.sprite && obj.sprite->createdTick_ < ctx_.tick) obj.sprite->advance(true);
    }
    if (ctx_.queue && mine > mark && ctx_.queue->size() > mine)
        std::rotate(ctx_.queue->begin() + static_cast<long>(mark),
                    ctx_.queue->begin() + static_cast<long>(mine), ctx_.queue->end());
}

bool Timeline::canChange() const {
    if (playing_ && (def_->framesLoaded() > 1 || !def_->complete())) return true;
    return std::any_of(list_.begin(), list_.end(), [](const auto& e) {
        return e.second.sprite && e.second.sprite->canChange();
    });
}

static bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::shared_ptr<Timeline> Timeline::child(const std::string& name) {
    std::string key = name;
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto it = names_.find(key);
    if (it == names_.end()) return nullptr;
    for (int depth : it->second) {
        auto obj = list_.find(depth);
        if (obj != list_.end() && obj->second.sprite) return obj->second.sprite;
    }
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
