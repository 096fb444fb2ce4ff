// The Sound class: sounds the movie exports, started and shaped by scripts, for a clip or
// for the whole movie.
#include <cmath>
#include <optional>

#include "swf/avm1/builtins.h"
#include "swf/avm1/clip.h"
#include "swf/moviesound.h"
#include "swf/timeline.h"

namespace swf::avm1 {

namespace {

// What a Sound object acts on: the whole movie, or one clip (null once the clip is gone,
// when the object does nothing).
struct Aim {
    bool whole = true;
    Timeline* clip = nullptr;
};

Aim aimOf(Vm& vm, CallArgs& c) {
    Object* o = c.self.object();
    Value target = o ? vm.get(o, "__target") : Value();
    if (!target.isObject()) return {};
    return {false, timelineOf(target.object())};
}

SoundTransform transformOf(Vm& vm, const Aim& a) {
    if (a.clip) return a.clip->soundTransform();
    MovieSound* sound = vm.context().sound;
    return a.whole && sound ? sound->transform() : SoundTransform{};
}

void applyTransform(Vm& vm, const Aim& a, const SoundTransform& t) {
    if (a.clip) {
        a.clip->setSoundTransform(t);
    } else if (MovieSound* sound = vm.context().sound; a.whole && sound) {
        sound->setTransform(t);
    }
}

// A number the object keeps for itself; scripts can overwrite it with anything.
int32_t kept(Vm& vm, Object* o, const char* name) {
    return o ? toInt32(vm.toNumber(vm.get(o, name))) : 0;
}

// The sound attachSound gave the object, if the movie defines it.
std::shared_ptr<const SoundCharacter> attached(Vm& vm, Object* o, int* id = nullptr) {
    const Movie* movie = vm.context().movie;
    if (!movie || !o || !vm.get(o, "__sound").isNumber()) return nullptr;
    const int32_t n = kept(vm, o, "__sound");
    if (n < 0 || n > 0xffff) return nullptr;
    if (id) *id = n;
    return std::dynamic_pointer_cast<const SoundCharacter>(
        movie->dictionary().get(static_cast<uint16_t>(n)));
}

// The id of the sound the movie exports by `name`; -1 when it exports no sound by it.
int exportedSound(Vm& vm, const std::string& name) {
    const Movie* movie = vm.context().movie;
    const int id = movie ? movie->exportedId(name) : -1;
    if (id < 0 || !std::dynamic_pointer_cast<const SoundCharacter>(
                      movie->dictionary().get(static_cast<uint16_t>(id))))
        return -1;
    return id;
}

double millis(int64_t frames) {
    return std::floor(static_cast<double>(frames) * 1000.0 / Pcm::kRate);
}

Value soundCtor(Vm& vm, CallArgs& c) {
    Object* o = c.self.object();
    if (!o) return Value();
    Value target = c.arg(0);
    if (!target.isObject() && !target.isUndefined()) {
        auto t = vm.clipOf(target, vm.root());
        target = t ? Value::object(vm.clipObject(*t)) : Value();
    }
    vm.putHidden(o, "__target", target);
    return c.self;
}

Value attachSound(Vm& vm, CallArgs& c) {
    Object* o = c.self.object();
    if (!o) return Value();
    const std::string name = vm.toString(c.arg(0));
    const int id = exportedSound(vm, name);
    if (id < 0) {
        vm.report("script-sound-export", "a script attaches sound \"" + name.substr(0, 80) +
                                             "\", which the movie does not export");
        return Value();
    }
    vm.putHidden(o, "__sound", Value::number(id));
    vm.putHidden(o, "__handle", Value::number(0));
    vm.putHidden(o, "__position", Value::number(0));
    return Value();
}

// start([secondOffset[, loops]]): one more copy, from the offset on each time round.
Value start(Vm& vm, CallArgs& c) {
    Object* o = c.self.object();
    MovieSound* sound = vm.context().sound;
    int id = -1;
    const Aim a = aimOf(vm, c);
    if (!sound || !attached(vm, o, &id) || (!a.whole && !a.clip)) return Value();
    SoundInfo info;
    const double offset = argNumber(vm, c, 0, 0);
    if (std::isfinite(offset) && offset > 0)
        info.inPoint = static_cast<uint32_t>(std::min(offset * Pcm::kRate, 4.0e9));
    const double loops = argNumber(vm, c, 1, 1);
    info.loops = std::isfinite(loops) ? static_cast<uint16_t>(std::clamp(loops, 1.0, 65535.0)) : 1;
    const int handle = sound->startSound(static_cast<uint16_t>(id), info, a.clip);
    if (handle) {
        vm.putHidden(o, "__handle", Value::number(handle));
        vm.watchSound(handle, o);
    }
    return Value();
}

// stop([linkageId]): every sound of the object's clip (or of the movie), or that one only.
Value stop(Vm& vm, CallArgs& c) {
    MovieSound* sound = vm.context().sound;
    const Aim a = aimOf(vm, c);
    if (!sound) return Value();
    std::optional<uint16_t> which;
    if (!c.arg(0).isUndefined()) {
        const int id = exportedSound(vm, vm.toString(c.arg(0)));
        if (id < 0) return Value();
        which = static_cast<uint16_t>(id);
    }
    if (a.clip)
        sound->stopOwned(*a.clip, which);
    else if (a.whole && which)
        sound->stopSound(*which);
    else if (a.whole)
        sound->stopAllSounds();
    return Value();
}

// Sets one figure of the transform from a number; anything not a number changes nothing.
template <class Edit>
Value edit(Vm& vm, CallArgs& c, Edit change) {
    const double v = vm.toNumber(c.arg(0));
    const Aim a = aimOf(vm, c);
    if (!std::isfinite(v)) return Value();
    SoundTransform t = transformOf(vm, a);
    change(t, v);
    applyTransform(vm, a, t);
    return Value();
}

Value setVolume(Vm& vm, CallArgs& c) {
    return edit(vm, c, [](SoundTransform& t, double v) { t.volume = v; });
}

Value getVolume(Vm& vm, CallArgs& c) {
    return Value::number(transformOf(vm, aimOf(vm, c)).volume);
}

Value setPan(Vm& vm, CallArgs& c) {
    return edit(vm, c, [](SoundTransform& t, double v) { t.setPan(v); });
}

Value getPan(Vm& vm, CallArgs& c) {
    return Value::number(transformOf(vm, aimOf(vm, c)).pan());
}

// setTransform({ll, lr, rr, rl}): the figures the object has; the others stay.
Value setTransform(Vm& vm, CallArgs& c) {
    Object* from = c.arg(0).object();
    const Aim a = aimOf(vm, c);
    if (!from) return Value();
    SoundTransform t = transformOf(vm, a);
    for (auto [name, field] :
         {std::pair{"ll", &SoundTransform::ll}, std::pair{"lr", &SoundTransform::lr},
          std::pair{"rr", &SoundTransform::rr}, std::pair{"rl", &SoundTransform::rl}}) {
        const Value v = vm.get(from, name);
        const double n = v.isUndefined() ? NAN : vm.toNumber(v);
        if (std::isfinite(n)) t.*field = n;
    }
    applyTransform(vm, a, t);
    return Value();
}

Value getTransform(Vm& vm, CallArgs& c) {
    const SoundTransform t = transformOf(vm, aimOf(vm, c));
    Object* o = vm.newObject();
    vm.put(o, "ll", Value::number(t.ll));
    vm.put(o, "lr", Value::number(t.lr));
    vm.put(o, "rr", Value::number(t.rr));
    vm.put(o, "rl", Value::number(t.rl));
    return Value::object(o);
}

// Milliseconds of the attached sound, once through.
Value duration(Vm& vm, CallArgs& c) {
    auto s = attached(vm, c.self.object());
    return s ? Value::number(millis(s->pcm()->frames())) : Value();
}

// Milliseconds into the sound the copy last started is heard at; where it stopped or ended
// once it has gone.
Value position(Vm& vm, CallArgs& c) {
    Object* o = c.self.object();
    MovieSound* sound = vm.context().sound;
    if (!o || !attached(vm, o)) return Value();
    const int handle = kept(vm, o, "__handle");
    const int64_t at = sound && handle > 0 ? sound->mixer()->heardPosition(handle) : -1;
    if (at >= 0) vm.putHidden(o, "__position", Value::number(millis(at)));
    return vm.get(o, "__position");
}

Value loadSound(Vm& vm, CallArgs& c) {
    reportRefusedLoad(vm, "sound ", c.arg(0));
    return Value();
}

Value unknown(Vm&, CallArgs&) {
    return Value();
}

}  // namespace

// A copy a Sound object started has played to its end.
void soundEnded(Vm& vm, Object* sound, int handle) {
    const int last = kept(vm, sound, "__handle");
    if (last == handle)
        if (auto s = attached(vm, sound))
            vm.putHidden(sound, "__position", Value::number(millis(s->pcm()->frames())));
    const Value fn = vm.get(sound, "onSoundComplete");
    if (fn.isObject() && fn.o->isFunction())
        vm.call(fn, Value::object(sound), {}, vm.findOwner(sound, "onSoundComplete"));
}

void installSound(Vm& vm) {
    Object* proto = vm.newObject();
    const std::pair<const char*, NativeFn> fns[] = {
        {"attachSound", attachSound},
        {"start", start},
        {"stop", stop},
        {"setVolume", setVolume},
        {"getVolume", getVolume},
        {"setPan", setPan},
        {"getPan", getPan},
        {"setTransform", setTransform},
        {"getTransform", getTransform},
        {"loadSound", loadSound},
        {"getBytesLoaded", unknown},
        {"getBytesTotal", unknown},
    };
    for (auto [n, f] : fns) method(vm, proto, n, f);
    accessor(vm, proto, "duration", duration, nullptr);
    accessor(vm, proto, "position", position, nullptr);
    defineClass(vm, "Sound", soundCtor, proto);
}

}  // namespace swf::avm1
