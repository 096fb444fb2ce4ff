// Calls, the engine's entry points and the collector.
#include <algorithm>
#include <new>

#include "swf/avm1/builtins.h"
#include "swf/avm1/clip.h"
#include "swf/avm1/vm.h"
#include "swf/clock.h"
#include "swf/moviesound.h"
#include "swf/timeline.h"

namespace swf::avm1 {

// Counts the call depth of a running activation.
struct FrameGuard {
    FrameGuard(Vm& vm, Frame& f) : vm(vm) {
        if (++vm.depth_ > kMaxCallDepth) {
            --vm.depth_;
            vm.abort("limit-script-recursion", "scripts call themselves deeper than " +
                                                   std::to_string(kMaxCallDepth) +
                                                   " levels; cut off");
        }
        (void)f;
    }
    ~FrameGuard() { --vm.depth_; }
    Vm& vm;
};

namespace {

enum : uint16_t {
    kPreloadThis = 0x0001,
    kSuppressThis = 0x0002,
    kPreloadArguments = 0x0004,
    kSuppressArguments = 0x0008,
    kPreloadSuper = 0x0010,
    kSuppressSuper = 0x0020,
    kPreloadRoot = 0x0040,
    kPreloadParent = 0x0080,
    kPreloadGlobal = 0x0100,
};

}  // namespace

Value Vm::call(const Value& fnValue, const Value& self, std::span<Value> args, Object* home) {
    FunctionObject* fn = dynamic_cast<FunctionObject*>(fnValue.object());
    if (!fn) return Value();
    if (fn->native) {
        Frame f;
        FrameGuard guard(*this, f);
        CallArgs c{self, args, fn, false};
        return fn->native(*this, c);
    }
    if (!fn->script) return Value();
    Frame f;
    f.script = fn->script;
    f.version = fn->script->version;
    f.constants = fn->constants;
    f.self = self;
    f.callee = fn;
    f.home = home;
    f.target = fn->target;
    f.original = fn->target;
    FrameGuard guard(*this, f);
    Object* locals = make<ActivationObject>();
    f.locals = locals;
    f.scope = fn->scope;
    f.scope.push_back(locals);
    ArrayObject* arguments = newArray();
    arguments->items.assign(args.begin(), args.end());
    putHidden(arguments, "callee", Value::object(fn));
    Value super = home ? Value::object(make<SuperObject>(home, self)) : Value();
    if (!fn->function2) {
        f.registers.resize(4);
        putHidden(locals, "arguments", Value::object(arguments));
        if (home) putHidden(locals, "super", super);
        for (size_t i = 0; i < fn->params.size(); ++i)
            put(locals, fn->params[i].name, i < args.size() ? args[i] : Value());
    } else {
        f.registers.resize(std::max<size_t>(fn->registers, 1));
        size_t r = 1;
        auto preload = [&](uint16_t flag, const Value& v) {
            if ((fn->flags & flag) && r < f.registers.size()) f.registers[r++] = v;
        };
        Timeline* target = fn->target ? timelineOf(fn->target) : nullptr;
        preload(kPreloadThis, self);
        preload(kPreloadArguments, Value::object(arguments));
        preload(kPreloadSuper, super);
        preload(kPreloadRoot, root() ? Value::object(clipObject(*root())) : Value());
        Value parent;
        if (target)
            if (auto p = target->parent()) parent = Value::object(clipObject(*p));
        preload(kPreloadParent, parent);
        preload(kPreloadGlobal, Value::object(global));
        if (!(fn->flags & (kSuppressArguments | kPreloadArguments)))
            putHidden(locals, "arguments", Value::object(arguments));
        if (home && !(fn->flags & (kSuppressSuper | kPreloadSuper)))
            putHidden(locals, "super", super);
        for (size_t i = 0; i < fn->params.size(); ++i) {
            Value v = i < args.size() ? args[i] : Value();
            uint8_t reg = fn->params[i].reg;
            if (reg == 0)
                put(locals, fn->params[i].name, v);
            else if (reg < f.registers.size())
                f.registers[reg] = v;
        }
    }
    Interpreter(*this, f).run(fn->start, fn->start + fn->length);
    return f.returned;
}

Value Vm::callMethod(const Value& obj, const std::string& name, std::span<Value> args) {
    Object* o = obj.isObject() ? obj.o : toObject(obj);
    if (!o) return Value();
    Object* home = findOwner(o, name);
    Value fn = get(o, name);
    return call(fn, obj, args, home);
}

Value Vm::construct(const Value& fnValue, std::span<Value> args) {
    FunctionObject* fn = dynamic_cast<FunctionObject*>(fnValue.object());
    if (!fn) throwError("not a constructor");
    Object* proto = get(fn, "prototype").object();
    Object* obj = make<Object>(proto ? proto : objectProto);
    putHidden(obj, "__constructor__", fnValue);
    if (version_ < 6) putHidden(obj, "constructor", fnValue);
    if (fn->native) {
        Frame f;
        FrameGuard guard(*this, f);
        CallArgs c{Value::object(obj), args, fn, true};
        Value r = fn->native(*this, c);
        if (r.isObject()) {
            // A built-in that makes its own kind of object (an array, a date) keeps the
            // prototype asked for, so classes extending it get their methods.
            if (r.o != obj && proto && r.o->proto != proto) r.o->proto = proto;
            return r;
        }
        return Value::object(obj);
    }
    call(fnValue, Value::object(obj), args, proto);
    return Value::object(obj);
}

// Every entry from the engine ends here: nothing a script does escapes as an exception.
void Vm::runProtected(const std::function<void()>& body) {
    // May be entered from inside a running script (a clip it makes): the outer activations
    // stay as they were.
    const int depth = depth_;
    try {
        body();
    } catch (const ScriptThrow& e) {
        std::string text;
        try {
            text = e.value.isObject() ? toString(get(e.value.o, "message")) : toString(e.value);
        } catch (...) {
        }
        report("script-uncaught", "a script threw \"" + text.substr(0, 200) +
                                      "\" and nothing caught it; that script stopped");
    } catch (const ScriptAbort&) {
    } catch (const std::bad_alloc&) {
        report("script-memory", "a script ran out of memory; cut off");
    }
    depth_ = depth;
}

void Vm::runBlock(const ActionCode& code, Timeline& t, Object* self) {
    if (!code || code->bytes.empty()) return;
    Frame f;
    f.script = code;
    f.version = code->version;
    Object* clip = clipObject(t);
    f.self = Value::object(self ? self : clip);
    f.target = clip;
    f.original = clip;
    f.scope = {global, clip};
    f.registers.resize(4);
    FrameGuard guard(*this, f);
    Interpreter(*this, f).run(0, code->bytes.size());
}

void Vm::callHandler(Timeline& t, const char* name) {
    Object* clip = clipObject(t);
    if (std::string(name) == "__construct") {
        constructClip(*this, t);
        return;
    }
    Value fn = get(clip, name);
    if (fn.isObject() && fn.o->isFunction())
        call(fn, Value::object(clip), {}, findOwner(clip, name));
}

std::optional<std::string> Vm::variable(const std::string& name) {
    if (!ctx_.root) return std::nullopt;
    std::optional<std::string> out;
    runProtected([&] {
        Frame f;
        f.script = std::make_shared<ActionBlock>();
        f.version = version_;
        Object* clip = clipObject(*ctx_.root);
        f.self = Value::object(clip);
        f.target = f.original = clip;
        f.scope = {global, clip};
        FrameGuard guard(*this, f);
        Value v = Interpreter(*this, f).variable(name);
        if (!v.isUndefined()) out = toString(v);
    });
    return out;
}

void Vm::run(const QueuedActions& q) {
    std::shared_ptr<Timeline> t = q.keep ? q.keep : q.target.lock();
    if (!t) return;
    runProtected([&] {
        if (q.actions) runBlock(q.actions, *t);
        if (q.handler) callHandler(*t, q.handler);
    });
}

void Vm::placed(const std::shared_ptr<Timeline>& t, const ClipActions& actions) {
    runProtected([&] {
        ClipObject* clip = static_cast<ClipObject*>(clipObject(*t));
        clip->events = actions;
    });
    // A clip a script makes is constructed by that script, at once.
    if (!ctx_.queue || attaching) return;
    // Initialize events set the component parameters its class's constructor reads.
    if (actions)
        for (const ClipAction& a : *actions)
            if (a.events & (kEventInitialize | kEventConstruct))
                ctx_.constructs.push_back({t, a.code, nullptr, nullptr});
    ctx_.constructs.push_back({t, nullptr, "__construct", nullptr});
    if (actions)
        for (const ClipAction& a : *actions)
            if (a.events & kEventLoad) ctx_.queue->push_back({t, a.code, nullptr, nullptr});
    ctx_.queue->push_back({t, nullptr, "onLoad", nullptr});
}

// Runs no script itself: the clip is being taken off a display list that must not change
// under it. Its unload event and handler run later from the queue.
void Vm::removed(const std::shared_ptr<Timeline>& t) {
    if (!ctx_.queue) return;
    Object* o = t->scriptObject();
    if (!o) return;
    ClipObject* clip = static_cast<ClipObject*>(o);
    if (clip->events)
        for (const ClipAction& a : *clip->events)
            if (a.events & kEventUnload) ctx_.queue->push_back({t, a.code, nullptr, t});
    Object* owner = o;
    std::string k = key("onUnload");
    for (int i = 0; owner && i < 256 && !owner->find(k); ++i) owner = owner->proto;
    if (owner) ctx_.queue->push_back({t, nullptr, "onUnload", t});
}

// Clips that take the enterFrame event this step: those that were there before it, parents
// before their children, each list by depth.
void Vm::eventsOf(Timeline& t, std::vector<std::shared_ptr<Timeline>>& out) {
    for (auto& [depth, obj] : t.displayList()) {
        if (!obj.sprite || obj.sprite->createdTick() >= ctx_.tick) continue;
        out.push_back(obj.sprite);
        eventsOf(*obj.sprite, out);
    }
}

void Vm::frameEvents(Timeline& root) {
    std::vector<std::shared_ptr<Timeline>> clips;
    if (root.createdTick() < ctx_.tick) clips.push_back(root.shared_from_this());
    eventsOf(root, clips);
    for (auto& t : clips) {
        Object* o = t->scriptObject();
        if (!o) continue;
        ClipObject* clip = static_cast<ClipObject*>(o);
        runProtected([&] {
            if (clip->events)
                for (const ClipAction& a : *clip->events)
                    if (a.events & kEventEnterFrame) runBlock(a.code, *t);
            callHandler(*t, "onEnterFrame");
        });
    }
    runTimers();
}

// Looks for handlers without running anything: no getter is called.
bool Vm::handlesEnterFrame(const Timeline& t, int nesting) const {
    if (nesting > kMaxNesting) return false;
    if (Object* o = t.scriptObject()) {
        auto* clip = static_cast<ClipObject*>(o);
        if (clip->events)
            for (const ClipAction& a : *clip->events)
                if (a.events & kEventEnterFrame) return true;
        std::string k = key("onEnterFrame");
        for (int i = 0; o && i < 256; ++i, o = o->proto)
            if (o->find(k)) return true;
    }
    for (auto& [depth, obj] : t.displayList())
        if (obj.sprite && handlesEnterFrame(*obj.sprite, nesting + 1)) return true;
    return false;
}

bool Vm::wantsFrames() const {
    return !timers_.empty() || waitsForSound() || (ctx_.root && handlesEnterFrame(*ctx_.root, 0));
}

// A Sound object with an onSoundComplete handler needs the step after its copy's end.
bool Vm::waitsForSound() const {
    const std::string k = key("onSoundComplete");
    for (const auto& [handle, sound] : sounds_) {
        Object* o = sound;
        for (int i = 0; o && i < 256; ++i, o = o->proto)
            if (o->find(k)) return true;
    }
    return false;
}

// Copies stopped before their end never end: their objects are let go.
void Vm::soundsEnded(const std::vector<int>& handles) {
    for (int h : handles) {
        auto it = sounds_.find(h);
        if (it == sounds_.end()) continue;
        Object* sound = it->second;
        sounds_.erase(it);
        runProtected([&] { soundEnded(*this, sound, h); });
    }
    const std::shared_ptr<Mixer>* mixer = ctx_.sound ? &ctx_.sound->mixer() : nullptr;
    std::erase_if(sounds_, [&](const auto& s) { return !mixer || !(*mixer)->pending(s.first); });
}

void Vm::runTimers() {
    int64_t now = clock_.nowMs();
    std::vector<int> due;
    for (const Timer& t : timers_)
        if (t.due <= now) due.push_back(t.id);
    for (int id : due) {
        auto it = std::find_if(timers_.begin(), timers_.end(),
                               [id](const Timer& t) { return t.id == id; });
        if (it == timers_.end()) continue;  // cleared by an earlier one
        Timer t = *it;
        if (t.once)
            timers_.erase(it);
        else
            // One call per step however late: a slow frame does not make a burst of calls.
            it->due = std::max(t.due + t.interval, now + 1);
        runProtected([&] {
            if (t.method.empty())
                call(t.fn, Value(), t.args);
            else
                callMethod(t.fn, t.method, t.args);
        });
    }
}

void Vm::endStep(Timeline& root) {
    runProtected([&] { bindTexts(*this, root); });
    if (heap_.size() > lastCollect_ * 2 + 10000) collect(root);
}

void Vm::markFrom(Timeline& t, std::vector<Object*>& gray) {
    if (Object* o = t.scriptObject()) gray.push_back(o);
    for (auto& [depth, obj] : t.displayList()) {
        if (obj.script) gray.push_back(static_cast<Object*>(obj.script));
        if (obj.sprite) markFrom(*obj.sprite, gray);
    }
}

void Vm::collect(Timeline& root) {
    std::vector<Object*> gray = {global,      objectProto, functionProto,  arrayProto,
                                 stringProto, numberProto, booleanProto,   dateProto,
                                 errorProto,  clipProto,   textFieldProto, buttonProto,
                                 arrayCtor,   objectCtor};
    for (auto& [id, c] : classes_) gray.push_back(c);
    for (auto& [handle, s] : sounds_) gray.push_back(s);
    for (const Timer& t : timers_) {
        if (t.fn.isObject()) gray.push_back(t.fn.o);
        for (const Value& v : t.args)
            if (v.isObject()) gray.push_back(v.o);
    }
    markFrom(root, gray);
    while (!gray.empty()) {
        Object* o = gray.back();
        gray.pop_back();
        if (!o || o->marked) continue;
        o->marked = true;
        o->traceRefs(gray);
    }
    size_t kept = 0;
    for (Object* o : heap_) {
        if (o->marked) {
            o->marked = false;
            heap_[kept++] = o;
        } else {
            delete o;
        }
    }
    heap_.resize(kept);
    lastCollect_ = kept;
}

}  // namespace swf::avm1
