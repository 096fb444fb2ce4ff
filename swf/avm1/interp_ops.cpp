// Actions on variables, objects, functions, exceptions and timelines.
#include <cmath>
#include <cstring>

#include "swf/avm1/actionbytes.h"
#include "swf/avm1/clip.h"
#include "swf/avm1/vm.h"
#include "swf/moviesound.h"
#include "swf/timeline.h"

namespace swf::avm1 {
namespace {

const char* const kPropertyNames[] = {
    "_x",           "_y",           "_xscale",       "_yscale",       "_currentframe",
    "_totalframes", "_alpha",       "_visible",      "_width",        "_height",
    "_rotation",    "_target",      "_framesloaded", "_name",         "_droptarget",
    "_url",         "_highquality", "_focusrect",    "_soundbuftime", "_quality",
    "_xmouse",      "_ymouse",
};

bool sameName(const std::string& a, const char* b) {
    size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    return true;
}

// "_level0", "_level12": the level number, or -1.
int levelOf(const std::string& s) {
    if (s.size() < 7 || !sameName(s.substr(0, 6), "_level")) return -1;
    int n = 0;
    for (size_t i = 6; i < s.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i])) || n > 100000) return -1;
        n = n * 10 + (s[i] - '0');
    }
    return n;
}

// Blocks inside blocks (with, try) of one activation: each nests the interpreter once more.
constexpr int kMaxBlockNesting = 64;

}  // namespace

Interpreter::NestGuard::NestGuard(Vm& vm, int& n) : n(n) {
    if (++n > kMaxBlockNesting) {
        --n;
        vm.abort("limit-script-nesting", "a script nests blocks deeper than " +
                                             std::to_string(kMaxBlockNesting) + " levels; cut off");
    }
}

Timeline* Interpreter::targetTimeline() {
    return f_.target ? timelineOf(f_.target) : nullptr;
}

// A variable name of the scope chain; the clip the block runs on stands for the current
// target after tellTarget.
Value Interpreter::lookup(const std::string& name, bool& found) {
    found = true;
    if (sameName(name, "this")) return f_.self;
    if (sameName(name, "_global")) return Value::object(vm_.global);
    if (sameName(name, "_root") || levelOf(name) == 0) {
        Timeline* r = vm_.root();
        return r ? Value::object(vm_.clipObject(*r)) : Value();
    }
    if (levelOf(name) > 0) return Value();
    Value out;
    for (size_t i = f_.scope.size(); i-- > 0;) {
        Object* o = f_.scope[i] == f_.original ? f_.target : f_.scope[i];
        if (o && vm_.getMember(o, name, out)) return out;
    }
    found = false;
    return Value();
}

Object* Interpreter::ownerOf(const std::string& name) {
    for (size_t i = f_.scope.size(); i-- > 0;) {
        Object* o = f_.scope[i] == f_.original ? f_.target : f_.scope[i];
        if (o && vm_.hasOwn(o, name)) return o;
    }
    return nullptr;
}

Value Interpreter::getVariable(const std::string& name) {
    size_t colon = name.rfind(':');
    if (colon != std::string::npos) {
        std::string path = name.substr(0, colon);
        auto t = path.empty() ? nullptr : vm_.resolvePath(path, targetTimeline());
        Object* o = path.empty() ? f_.target : t ? vm_.clipObject(*t) : nullptr;
        return o ? vm_.get(o, name.substr(colon + 1)) : Value();
    }
    if (name.find('/') != std::string::npos) {
        auto t = vm_.resolvePath(name, targetTimeline());
        return t ? Value::object(vm_.clipObject(*t)) : Value();
    }
    size_t dot = name.find('.');
    if (dot != std::string::npos && dot > 0 && dot + 1 < name.size()) {
        bool found;
        Value v = lookup(name.substr(0, dot), found);
        size_t i = dot + 1;
        while (i <= name.size()) {
            size_t j = name.find('.', i);
            std::string part = name.substr(i, j == std::string::npos ? std::string::npos : j - i);
            v = vm_.get(v, part);
            if (j == std::string::npos) break;
            i = j + 1;
        }
        return v;
    }
    bool found;
    return lookup(name, found);
}

void Interpreter::setVariable(const std::string& name, const Value& v) {
    size_t colon = name.rfind(':');
    if (colon != std::string::npos) {
        std::string path = name.substr(0, colon);
        auto t = path.empty() ? nullptr : vm_.resolvePath(path, targetTimeline());
        Object* o = path.empty() ? f_.target : t ? vm_.clipObject(*t) : nullptr;
        if (o) vm_.put(o, name.substr(colon + 1), v);
        return;
    }
    size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0 && dot + 1 < name.size()) {
        Value base = getVariable(name.substr(0, dot));
        if (Object* o = base.object()) vm_.put(o, name.substr(dot + 1), v);
        return;
    }
    for (size_t i = f_.scope.size(); i-- > 1;) {  // the global object is never written here
        Object* o = f_.scope[i] == f_.original ? f_.target : f_.scope[i];
        if (o && vm_.hasOwn(o, name)) {
            vm_.put(o, name, v);
            return;
        }
    }
    if (f_.target) vm_.put(f_.target, name, v);
}

void Interpreter::defineLocal(const std::string& name, const Value& v) {
    Object* o = f_.locals ? f_.locals : f_.target;
    if (o) vm_.put(o, name, v);
}

void Interpreter::setTargetPath(const std::string& path) {
    if (path.empty()) {
        f_.target = f_.original;
        return;
    }
    Timeline* from = f_.original ? timelineOf(f_.original) : nullptr;
    auto t = vm_.resolvePath(path, from);
    f_.target = t ? vm_.clipObject(*t) : nullptr;
}

void Interpreter::gotoFrameOf(Timeline& t, const Value& frame, bool play, int bias) {
    Timeline* on = &t;
    std::shared_ptr<Timeline> keep;
    Value f = frame;
    if (f.isString()) {
        size_t colon = f.s.rfind(':');
        if (colon != std::string::npos) {
            keep = vm_.resolvePath(f.s.substr(0, colon), &t);
            if (!keep) return;
            on = keep.get();
            f = Value::string(f.s.substr(colon + 1));
        }
    }
    int index = -1;
    if (f.isString()) {
        double n = stringToNumber(f.s, false);
        if (!std::isnan(n))
            f = Value::number(n);
        else
            index = on->labelFrame(f.s);
    }
    if (!f.isString()) {
        double n = vm_.toNumber(f);
        if (!std::isfinite(n)) return;
        index = std::max(0, static_cast<int>(std::clamp(n, -1e9, 1e9)) - 1 + bias);
    }
    if (index < 0) return;
    on->gotoFrame(index);
    on->setPlaying(play);
}

Value Interpreter::getProperty(const Value& target, int index) {
    if (index < 0 || index >= static_cast<int>(std::size(kPropertyNames))) return Value();
    Object* o = nullptr;
    std::string path = target.isObject() ? std::string() : vm_.toString(target);
    if (target.isObject())
        o = target.o;
    else if (path.empty())
        o = f_.target;
    else if (auto t = vm_.resolvePath(path, targetTimeline()))
        o = vm_.clipObject(*t);
    return o ? vm_.get(o, kPropertyNames[index]) : Value();
}

void Interpreter::setProperty(const Value& target, int index, const Value& v) {
    if (index < 0 || index >= static_cast<int>(std::size(kPropertyNames))) return;
    Object* o = nullptr;
    std::string path = target.isObject() ? std::string() : vm_.toString(target);
    if (target.isObject())
        o = target.o;
    else if (path.empty())
        o = f_.target;
    else if (auto t = vm_.resolvePath(path, targetTimeline()))
        o = vm_.clipObject(*t);
    if (o) vm_.put(o, kPropertyNames[index], v);
}

void Interpreter::doFunction(uint8_t code, const uint8_t* data, uint16_t len, size_t& pc) {
    const uint8_t* p = data;
    const uint8_t* end = data + len;
    FunctionObject* fn = vm_.make<FunctionObject>(vm_.functionProto);
    fn->name = cstringAt(p, end);
    if (end - p < 2) return;
    uint16_t params = u16at(p);
    p += 2;
    if (code == 0x8e) {
        if (end - p < 3) return;
        fn->function2 = true;
        fn->registers = p[0];
        fn->flags = u16at(p + 1);
        p += 3;
    }
    for (uint16_t i = 0; i < params && p < end; ++i) {
        FunctionObject::Param param;
        if (code == 0x8e) param.reg = *p++;
        param.name = cstringAt(p, end);
        fn->params.push_back(std::move(param));
    }
    if (end - p < 2) return;
    size_t size = u16at(p);
    size_t total = f_.script->bytes.size();
    size = std::min(size, total > pc ? total - pc : 0);
    fn->script = f_.script;
    fn->start = pc;
    fn->length = size;
    fn->constants = f_.constants;
    fn->target = f_.target ? f_.target : f_.original;
    for (Object* s : f_.scope) fn->scope.push_back(s == f_.original && f_.target ? f_.target : s);
    pc += size;
    Object* proto = vm_.newObject();
    vm_.putHidden(proto, "constructor", Value::object(fn));
    vm_.putHidden(fn, "prototype", Value::object(proto));
    if (fn->name.empty())
        push(Value::object(fn));
    else
        defineLocal(fn->name, Value::object(fn));
}

Interpreter::Exit Interpreter::doWith(uint16_t size, size_t& pc, size_t& jumpTo) {
    Value v = pop();
    Object* o = vm_.toObject(v);
    size_t start = pc, end = std::min(pc + size, f_.script->bytes.size());
    pc = end;
    if (!o) return Exit::Normal;
    NestGuard nest(vm_, nesting_);
    f_.scope.push_back(o);
    Exit e;
    try {
        e = exec(start, end, jumpTo);
    } catch (...) {
        f_.scope.pop_back();
        throw;
    }
    f_.scope.pop_back();
    return e;
}

Interpreter::Exit Interpreter::doTry(const uint8_t* data, uint16_t len, size_t& pc,
                                     size_t& jumpTo) {
    if (len < 7) return Exit::Normal;
    uint8_t flags = data[0];
    size_t trySize = u16at(data + 1), catchSize = u16at(data + 3), finallySize = u16at(data + 5);
    const uint8_t* p = data + 7;
    bool inRegister = flags & 4;
    std::string catchName;
    uint8_t catchReg = 0;
    if (inRegister)
        catchReg = p < data + len ? *p : 0;
    else
        catchName = cstringAt(p, data + len);
    size_t total = f_.script->bytes.size();
    size_t tryStart = pc, catchStart = std::min(total, tryStart + trySize);
    size_t finallyStart = std::min(total, catchStart + ((flags & 1) ? catchSize : 0));
    size_t after = std::min(total, finallyStart + ((flags & 2) ? finallySize : 0));
    pc = after;
    NestGuard nest(vm_, nesting_);
    size_t stackSize = stack_.size();
    Exit e = Exit::Normal;
    bool pending = false;
    ScriptThrow thrown;
    try {
        e = exec(tryStart, catchStart, jumpTo);
    } catch (const ScriptThrow& t) {
        stack_.resize(std::min(stack_.size(), stackSize));
        if (flags & 1) {
            if (inRegister) {
                if (catchReg < f_.registers.size()) f_.registers[catchReg] = t.value;
            } else {
                defineLocal(catchName, t.value);
            }
            try {
                e = exec(catchStart, finallyStart, jumpTo);
            } catch (const ScriptThrow& again) {
                pending = true;
                thrown = again;
            }
        } else {
            pending = true;
            thrown = t;
        }
    }
    if (flags & 2) {
        size_t j2 = 0;
        Exit fe = exec(finallyStart, after, j2);
        if (fe != Exit::Normal) {  // a return or jump out of finally wins
            jumpTo = j2;
            return fe;
        }
    }
    if (pending) throw thrown;
    if (e == Exit::Jump && jumpTo >= tryStart && jumpTo < after) return Exit::Normal;
    return e;
}

void Interpreter::doCallFunction() {
    std::string name = vm_.toString(pop());
    std::vector<Value> args = popArgs();
    Value fn = getVariable(name);
    Object* owner = name.find_first_of(":/.") == std::string::npos ? ownerOf(name) : nullptr;
    Value self = owner && owner != f_.locals && owner != vm_.global && !isActivation(owner)
                     ? Value::object(owner)
                     : (f_.target ? Value::object(f_.target) : Value());
    if (!fn.isObject() || !fn.o->isFunction()) {
        push(Value());
        return;
    }
    push(vm_.call(fn, self, args, owner ? vm_.findOwner(owner, name) : nullptr));
}

void Interpreter::doCallMethod(bool construct) {
    Value nameValue = pop();
    Value obj = pop();
    std::vector<Value> args = popArgs();
    bool noName = nameValue.isUndefined() || (nameValue.isString() && nameValue.s.empty());
    std::string name = noName ? std::string() : vm_.toString(nameValue);
    if (SuperObject* sup = dynamic_cast<SuperObject*>(obj.object())) {
        Object* home = sup->home;
        if (noName) {
            // super(): the constructor of the class this one extends.
            Value ctor;
            Property* own = home ? home->find(vm_.key("__constructor__")) : nullptr;
            if (own)
                ctor = own->value;
            else if (home && home->proto)
                ctor = vm_.get(home->proto, "constructor");
            push(vm_.call(ctor, sup->self, args, home ? home->proto : nullptr));
            return;
        }
        Object* from = home ? home->proto : nullptr;
        Object* owner = vm_.findOwner(from, name);
        push(vm_.call(vm_.get(from, name), sup->self, args, owner));
        return;
    }
    if (construct) {
        Value fn = noName ? obj : vm_.get(obj, name);
        push(vm_.construct(fn, args));
        return;
    }
    if (noName) {
        push(vm_.call(obj, Value(), args));
        return;
    }
    Object* o = obj.isObject() ? obj.o : vm_.protoOf(obj);  // a primitive is not boxed
    if (!o) {
        push(Value());
        return;
    }
    Object* home = vm_.findOwner(o, name);
    Value fn = obj.isObject() ? vm_.get(o, name) : vm_.get(obj, name);
    push(vm_.call(fn, obj, args, home));
}

void Interpreter::doNew() {
    std::string name = vm_.toString(pop());
    std::vector<Value> args = popArgs();
    push(vm_.construct(getVariable(name), args));
}

void Interpreter::doGetURL(const std::string& url, const std::string& target) {
    if (sameName(url.substr(0, 10), "fscommand:")) {
        vm_.report("script-fscommand", "the movie sent fscommand \"" + url.substr(10, 60) +
                                           "\"; the player ignores it");
        return;
    }
    (void)target;
    vm_.report("script-refused-url", "the movie asked to load or open \"" + url.substr(0, 80) +
                                         "\"; the player opens nothing from outside");
}

bool Interpreter::stepMore(uint8_t code, const uint8_t* data, uint16_t len) {
    const uint8_t* dend = data + len;
    Timeline* t = nullptr;
    switch (code) {
        case 0x1c:
            push(getVariable(vm_.toString(pop())));
            return true;
        case 0x1d: {
            Value v = pop();
            setVariable(vm_.toString(pop()), v);
            return true;
        }
        case 0x3c: {
            Value v = pop();
            defineLocal(vm_.toString(pop()), v);
            return true;
        }
        case 0x41: {
            std::string name = vm_.toString(pop());
            Object* o = f_.locals ? f_.locals : f_.target;
            if (o && !vm_.hasOwn(o, name)) vm_.put(o, name, Value());
            return true;
        }
        case 0x3a: {
            std::string name = vm_.toString(pop());
            Object* o = vm_.toObject(pop());
            push(Value::boolean(vm_.remove(o, name)));
            return true;
        }
        case 0x3b: {
            std::string name = vm_.toString(pop());
            push(Value::boolean(vm_.remove(ownerOf(name), name)));
            return true;
        }
        case 0x4e: {
            Value name = pop();
            Value obj = pop();
            push(vm_.get(obj, vm_.toString(name)));
            return true;
        }
        case 0x4f: {
            Value v = pop();
            std::string name = vm_.toString(pop());
            Value obj = pop();
            if (Object* o = obj.object()) vm_.put(o, name, v);
            return true;
        }
        case 0x3d:
            doCallFunction();
            return true;
        case 0x52:
            doCallMethod(false);
            return true;
        case 0x53:
            doCallMethod(true);
            return true;
        case 0x40:
            doNew();
            return true;
        case 0x43: {  // InitObject
            double n = vm_.toNumber(pop());
            Object* o = vm_.newObject();
            for (int i = 0; i < n && !stack_.empty(); ++i) {
                Value v = pop();
                vm_.put(o, vm_.toString(pop()), v);
            }
            push(Value::object(o));
            return true;
        }
        case 0x42: {  // InitArray
            double n = vm_.toNumber(pop());
            ArrayObject* a = vm_.newArray();
            for (int i = 0; i < n && !stack_.empty(); ++i) a->items.push_back(pop());
            push(Value::object(a));
            return true;
        }
        case 0x46:
        case 0x55: {  // Enumerate, Enumerate2
            Value v = pop();
            Object* o = code == 0x46 ? getVariable(vm_.toString(v)).object() : v.object();
            push(Value::null());
            if (!o) return true;
            std::vector<std::string> names = vm_.keys(o);
            for (size_t i = names.size(); i-- > 0;) push(Value::string(names[i]));
            return true;
        }
        case 0x54: {
            Value ctor = pop();
            Value obj = pop();
            push(Value::boolean(vm_.instanceOf(obj, ctor.object())));
            return true;
        }
        case 0x2b: {  // CastOp: object, constructor
            Value obj = pop();
            Value ctor = pop();
            push(vm_.instanceOf(obj, ctor.object()) ? obj : Value::null());
            return true;
        }
        case 0x2c: {  // ImplementsOp
            Object* ctor = pop().object();
            std::vector<Value> ifaces = popArgs();
            Object* proto = ctor ? vm_.get(ctor, "prototype").object() : nullptr;
            if (!proto) return true;
            for (const Value& i : ifaces)
                if (Object* ip = vm_.get(i, "prototype").object()) proto->interfaces.push_back(ip);
            return true;
        }
        case 0x69: {  // Extends
            Object* super = pop().object();
            Object* sub = pop().object();
            if (!super || !sub) return true;
            Object* proto = vm_.make<Object>(vm_.get(super, "prototype").object());
            vm_.putHidden(proto, "__constructor__", Value::object(super));
            vm_.putHidden(proto, "constructor", Value::object(sub));
            vm_.putHidden(sub, "prototype", Value::object(proto));
            return true;
        }
        case 0x45: {  // TargetPath
            Value v = pop();
            if (v.isObject() && isClip(v.o))
                push(Value::string(clipPath(vm_, v.o)));
            else
                push(Value());
            return true;
        }
        case 0x22: {
            int index = clampToInt(vm_.toNumber(pop()), -1, 64);
            push(getProperty(pop(), index));
            return true;
        }
        case 0x23: {
            Value v = pop();
            int index = clampToInt(vm_.toNumber(pop()), -1, 64);
            setProperty(pop(), index, v);
            return true;
        }
        case 0x24: {  // CloneSprite: depth, name, source
            double depth = vm_.toNumber(pop());
            std::string name = vm_.toString(pop());
            Value source = pop();
            if (auto src = vm_.clipOf(source, targetTimeline()))
                duplicateClip(vm_, *src, name, depth);
            return true;
        }
        case 0x25: {
            Value v = pop();
            if (auto clip = vm_.clipOf(v, targetTimeline())) removeClip(vm_, *clip);
            return true;
        }
        case 0x27: {  // StartDrag: the pointer never moves a clip here
            pop();
            pop();
            if (vm_.toBoolean(pop())) {
                pop();
                pop();
                pop();
                pop();
            }
            return true;
        }
        case 0x83: {
            const uint8_t* p = data;
            std::string url = cstringAt(p, dend);
            doGetURL(url, cstringAt(p, dend));
            return true;
        }
        case 0x9a: {
            std::string target = vm_.toString(pop());
            doGetURL(vm_.toString(pop()), target);
            return true;
        }
        case 0x8b: {
            const uint8_t* p = data;
            setTargetPath(cstringAt(p, dend));
            return true;
        }
        case 0x20: {
            Value v = pop();
            if (v.isObject() && isClip(v.o))
                f_.target = v.o;
            else
                setTargetPath(vm_.toString(v));
            return true;
        }
        case 0x9e: {  // Call: a frame's actions, run now
            Value frame = pop();
            if (!(t = targetTimeline())) return true;
            callFrame(vm_, *t, frame);
            return true;
        }
        default:
            break;
    }
    if (code == 0x0a || (code >= 0x0b && code <= 0x18) || code == 0x21 || code == 0x26 ||
        code == 0x3f || (code >= 0x29 && code <= 0x37) || (code >= 0x44 && code <= 0x51) ||
        (code >= 0x60 && code <= 0x68)) {
        doStatic(code);
        return true;
    }
    // Timeline control on the current target; an unknown target ignores them.
    t = targetTimeline();
    switch (code) {
        case 0x04:
            if (t) {
                t->gotoFrame(t->currentFrame() + 1);
                t->setPlaying(false);
            }
            return true;
        case 0x05:
            if (t) {
                t->gotoFrame(std::max(0, t->currentFrame() - 1));
                t->setPlaying(false);
            }
            return true;
        case 0x06:
            if (t) t->setPlaying(true);
            return true;
        case 0x07:
            if (t) t->setPlaying(false);
            return true;
        case 0x81:
            if (t && len >= 2) t->gotoFrame(u16at(data));
            return true;
        case 0x8c: {
            const uint8_t* p = data;
            std::string label = cstringAt(p, dend);
            int f = t ? t->labelFrame(label) : -1;
            if (f >= 0) t->gotoFrame(f);
            return true;
        }
        case 0x9f: {
            Value frame = pop();
            if (!t || len < 1) return true;
            int bias = (data[0] & 2) && len >= 3 ? u16at(data + 1) : 0;
            gotoFrameOf(*t, frame, data[0] & 1, bias);
            return true;
        }
        case 0x09:
            if (MovieSound* sound = vm_.context().sound) sound->stopAllSounds();
            return true;
        default:
            return true;  // ToggleQuality, EndDrag and unknown codes change nothing
    }
}

}  // namespace swf::avm1
