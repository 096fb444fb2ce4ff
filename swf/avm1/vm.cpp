/*
 * Carries out the object model and type conversions of ActionScript 1 and 2 for one movie, with
 * rules that change at version 7. Reads and writes fold the name, ask the object's special hooks,
 * then use stored properties and the prototype chain. Getters, setters, watch callbacks and
 * valueOf or toString go through call, so a plain read, write or conversion can run script. Limits
 * are enforced by abort, which reports and throws ScriptAbort, while script errors travel as
 * ScriptThrow. The Vm owns the objects in its heap and also keeps the timers and the classes
 * registered for characters.
 */
#include "swf/avm1/vm.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>

#include "swf/avm1/builtins.h"
#include "swf/avm1/clip.h"
#include "swf/clock.h"
#include "swf/timeline.h"

namespace swf::avm1 {
namespace {

constexpr int kMaxChain = 256;  // prototype links followed before giving up (a cycle)

}  // namespace

Vm::Vm(int version, PlayContext& ctx, const Clock& clock)
    : version_(version), ctx_(ctx), clock_(clock) {
    wallStart_ = static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::system_clock::now().time_since_epoch())
                                         .count());
    // Comes last because it is handed this Vm, whose version and start time are set by now.
    installBuiltins(*this);
}

// Objects refer to each other by plain pointers and own none of them, so the order of deletion
// doesn't matter.
Vm::~Vm() {
    for (Object* o : heap_) delete o;
}

// Code that touches props or watches directly must fold the name with this first, or before
// version 7 it would miss "foo" stored as "Foo".
std::string Vm::key(const std::string& name) const {
    if (version_ >= 7) return name;
    std::string k = name;
    for (char& c : k) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return k;
}

FunctionObject* Vm::newNative(NativeFn fn) {
    FunctionObject* f = make<FunctionObject>(functionProto);
    f->native = fn;
    return f;
}

Value Vm::str(std::string s) {
    // One unit of work per full KiB: 5000 bytes cost 4, and texts under 1024 bytes cost nothing.
    ctx_.work += static_cast<int64_t>(s.size() >> 10);  // long texts cost their length
    if (s.size() > kMaxString)
        abort("limit-script-string", "a script made a string longer than " +
                                         std::to_string(kMaxString >> 20) + " MiB; cut off");
    return Value::string(std::move(s));
}

// Returns false only when the name is found nowhere, which lets a caller tell a missing member
// from one that holds undefined.
bool Vm::getMember(Object* o, const std::string& name, Value& out) {
    if (!o) return false;
    std::string k = key(name);
    // The link is a field and not an entry in props, so it is answered before the walk; an object
    // without a prototype reads as undefined.
    if (k == key("__proto__")) {
        out = o->proto ? Value::object(o->proto) : Value();
        return true;
    }
    // The loop moves o up the chain, but an inherited getter must run with the object the read
    // started from.
    Object* self = o;
    // Scripts can assign __proto__ and so build a cycle; the cap ends the walk and the name counts
    // as not found.
    for (int i = 0; o && i < kMaxChain; ++i, o = o->proto) {
        if (o->getSpecial(*this, k, out)) return true;
        if (Property* p = o->find(k)) {
            if (p->getter) {
                out = call(Value::object(p->getter), Value::object(self), {});
                return true;
            }
            out = p->value;
            return true;
        }
    }
    return false;
}

// Finds which object on the chain holds the name, without running a stored getter. The value that
// getSpecial fills in is thrown away.
Object* Vm::findOwner(Object* o, const std::string& name) {
    std::string k = key(name);
    Value dummy;
    for (int i = 0; o && i < kMaxChain; ++i, o = o->proto)
        if (o->find(k) || o->getSpecial(*this, k, dummy)) return o;
    return nullptr;
}

Value Vm::get(Object* o, const std::string& name) {
    Value v;
    getMember(o, name, v);
    return v;
}

Value Vm::get(const Value& v, const std::string& name) {
    if (v.isString() && key(name) == "length") {
        Value out;
        // The temporary lives on the stack and never enters the heap; it is there to reuse the
        // character count of PrimitiveObject.
        PrimitiveObject tmp(nullptr, v, "String");
        tmp.getSpecial(*this, "length", out);
        return out;
    }
    if (v.isObject()) return get(v.o, name);
    // A primitive's members are its prototype's: nothing is boxed to read them.
    Object* proto = protoOf(v);
    if (!proto) return Value();
    Value out;
    std::string k = key(name);
    for (Object* o = proto; o; o = o->proto)
        if (Property* p = o->find(k)) {
            // The getter receives the primitive itself as its this value, not the prototype on
            // which it was found.
            out = p->getter ? call(Value::object(p->getter), v, {}) : p->value;
            break;
        }
    return out;
}

// Undefined and null have no prototype, so reading a member of them gives undefined. Objects also
// end in the default case, as get has dealt with them before calling this.
Object* Vm::protoOf(const Value& v) const {
    switch (v.type) {
        case Value::Type::Boolean:
            return booleanProto;
        case Value::Type::Number:
            return numberProto;
        case Value::Type::String:
            return stringProto;
        default:
            return nullptr;
    }
}

// The order matters: the __proto__ link, then a watch that may replace the value, then computed
// properties, then the object's own property, then an accessor on the prototype chain. Only when
// none of these takes the value is a new property created.
void Vm::put(Object* o, const std::string& name, const Value& v) {
    if (!o) return;
    std::string k = key(name);
    if (k == key("__proto__")) {
        // Null cuts the object off from its chain, since object() returns a null pointer for it.
        // Numbers, strings and other primitives are ignored.
        if (v.isObject() || v.isNull()) o->proto = v.object();
        return;
    }
    Value value = v;
    if (!o->watches.empty()) {
        auto w = o->watches.find(k);
        if (w != o->watches.end() && w->second.callback) {
            // The old value is read before anything is stored, and through get, so it may come
            // from a getter or a prototype.
            Value old = get(o, name);
            Value args[] = {Value::string(name), old, value, w->second.userData};
            // What the callback returns is stored in place of the assigned value, so a watch can
            // correct or refuse a change.
            value = call(Value::object(w->second.callback), Value::object(o), args);
        }
    }
    if (o->setSpecial(*this, k, value)) return;
    Property* p = o->find(k);
    if (!p) {
        // A getter/setter pair on a prototype applies to every object made from it.
        Object* q = o->proto;
        for (int i = 0; q && i < kMaxChain; ++i, q = q->proto) {
            Property* inherited = q->find(k);
            if (!inherited) continue;
            // The setter runs on o, not on the prototype that holds it. With a getter alone the
            // assignment is dropped, and no own property is made to hide the getter.
            if (inherited->setter || inherited->getter) {
                if (inherited->setter) {
                    Value args[] = {value};
                    call(Value::object(inherited->setter), Value::object(o), args);
                }
                return;
            }
            // The nearest plain property ends the search: the new own property will hide it, and
            // accessors further up no longer apply.
            break;
        }
        Property np;
        np.name = name;
        np.value = value;
        // The number only grows, so keys can sort by age although the map itself has no order.
        np.seq = o->nextSeq++;
        o->props.emplace(k, std::move(np));
        return;
    }
    if (p->setter) {
        Value args[] = {value};
        call(Value::object(p->setter), Value::object(o), args);
        return;
    }
    // Assigning to a property that has only a getter, or is read-only, does nothing and raises no
    // error.
    if (p->getter || (p->flags & kReadOnly)) return;
    p->value = value;
}

// Writes straight to the object's own property, past watches, setters, computed names and the
// read-only flag. Other flags already set are kept, and a repeated call renumbers the property as
// the newest.
void Vm::putHidden(Object* o, const std::string& name, const Value& v) {
    std::string k = key(name);
    Property& p = o->props[k];
    p.name = name;
    p.value = v;
    p.flags |= kDontEnum;
    p.seq = o->nextSeq++;
}

bool Vm::remove(Object* o, const std::string& name) {
    if (!o) return false;
    std::string k = key(name);
    // Computed names go first, so deleting an array index succeeds even past the end and never
    // reaches props.
    if (o->deleteSpecial(*this, k)) return true;
    auto it = o->props.find(k);
    // Only an own property can be deleted; a property of the same name on the prototype becomes
    // visible again afterwards.
    if (it == o->props.end() || (it->second.flags & kDontDelete)) return false;
    o->props.erase(it);
    return true;
}

bool Vm::hasOwn(Object* o, const std::string& name) {
    if (!o) return false;
    std::string k = key(name);
    Value dummy;
    return o->find(k) || o->getSpecial(*this, k, dummy);
}

// Lists names from the object up its prototype chain, each once, with computed names ahead of
// stored ones at each level. Comparison uses folded names but the result keeps the spelling first
// set. An object given a and then b lists b, a, followed by what its prototype adds.
std::vector<std::string> Vm::keys(Object* o) {
    std::vector<std::string> out;
    std::vector<std::string> seen;
    auto add = [&](const std::string& name) {
        std::string k = key(name);
        if (std::find(seen.begin(), seen.end(), k) != seen.end()) return;
        seen.push_back(k);
        out.push_back(name);
    };
    for (int i = 0; o && i < kMaxChain; ++i, o = o->proto) {
        std::vector<std::string> special;
        o->specialKeys(*this, special);
        for (auto& s : special) add(s);
        // Pointers into the map are enough, as nothing below adds or erases properties while they
        // are in use.
        std::vector<const Property*> own;
        for (auto& [k, p] : o->props) own.push_back(&p);
        // Newest first, as the player enumerates.
        std::sort(own.begin(), own.end(),
                  [](const Property* a, const Property* b) { return a->seq > b->seq; });
        for (const Property* p : own) {
            if (p->flags & kDontEnum) {
                seen.push_back(key(p->name));  // hides the same name further down
                continue;
            }
            add(p->name);
        }
    }
    return out;
}

double Vm::toNumber(const Value& v) {
    switch (v.type) {
        case Value::Type::Undefined:
            // Older movies count with unset variables as 0, where version 7 and later give NaN.
            return version_ >= 7 ? std::numeric_limits<double>::quiet_NaN() : 0;
        case Value::Type::Null:
            return 0;
        case Value::Type::Boolean:
            return v.b ? 1 : 0;
        case Value::Type::Number:
            return v.n;
        case Value::Type::String:
            return stringToNumber(v.s, version_ < 7);
        case Value::Type::Object: {
            Value p = toPrimitive(v);
            // toPrimitive hands the object back when neither method gave a primitive; without this
            // test the call below would recurse without end.
            if (p.isObject()) return std::numeric_limits<double>::quiet_NaN();
            return toNumber(p);
        }
    }
    return 0;
}

std::string Vm::toString(const Value& v) {
    switch (v.type) {
        case Value::Type::Undefined:
            return version_ >= 7 ? "undefined" : "";
        case Value::Type::Null:
            return "null";
        case Value::Type::Boolean:
            return v.b ? "true" : "false";
        case Value::Type::Number:
            return numberToString(v.n);
        case Value::Type::String:
            return v.s;
        case Value::Type::Object: {
            // Text prefers toString over valueOf, the reverse of toNumber; the bracketed forms are
            // the fallback when neither yields a primitive.
            Value p = toPrimitive(v, true);
            if (p.isObject()) return p.o->isFunction() ? "[type Function]" : "[object Object]";
            return toString(p);
        }
    }
    return {};
}

bool Vm::toBoolean(const Value& v) {
    switch (v.type) {
        case Value::Type::Undefined:
        case Value::Type::Null:
            return false;
        case Value::Type::Boolean:
            return v.b;
        case Value::Type::Number:
            return !std::isnan(v.n) && v.n != 0;
        case Value::Type::String:
            // From version 7 on any non-empty text is true. Before that the text must be a
            // non-zero number, so "0" is true only in the newer movies, "true" only there as well,
            // and "1" in both.
            if (version_ >= 7) return !v.s.empty();
            {
                double d = stringToNumber(v.s, true);
                return !std::isnan(d) && d != 0;
            }
        case Value::Type::Object:
            return true;
    }
    return false;
}

// Turns an object into a primitive by calling its own methods. Results that are objects are passed
// over, and if both methods fail the object itself comes back, so callers must check isObject.
Value Vm::toPrimitive(const Value& v, bool preferString) {
    if (!v.isObject()) return v;
    // A clip stands for its path, and its valueOf and toString are not consulted.
    if (isClip(v.o)) return Value::string(clipPath(*this, v.o));
    const char* order[2] = {"valueOf", "toString"};
    // Dates prefer their text even when no string was asked for, as ECMAScript does, so adding to
    // a date joins strings.
    if (preferString || std::string(v.o->className()) == "Date") std::swap(order[0], order[1]);
    for (const char* name : order) {
        Value fn = get(v.o, name);
        if (!fn.isObject() || !fn.o->isFunction()) continue;
        Value r = call(fn, v, {});
        if (!r.isObject()) return r;
    }
    return v;
}

// Each call on a primitive makes a new wrapper, so two results for the same value are not strictly
// equal. Undefined and null give a null pointer that the caller must handle.
Object* Vm::toObject(const Value& v) {
    switch (v.type) {
        case Value::Type::Object:
            return v.o;
        case Value::Type::Boolean:
            return make<PrimitiveObject>(booleanProto, v, "Boolean");
        case Value::Type::Number:
            return make<PrimitiveObject>(numberProto, v, "Number");
        case Value::Type::String:
            return make<PrimitiveObject>(stringProto, v, "String");
        default:
            return nullptr;
    }
}

std::string Vm::typeOf(const Value& v) {
    switch (v.type) {
        case Value::Type::Undefined:
            return "undefined";
        case Value::Type::Null:
            return "null";
        case Value::Type::Boolean:
            return "boolean";
        case Value::Type::Number:
            return "number";
        case Value::Type::String:
            return "string";
        case Value::Type::Object:
            // Tested before isFunction, so that a clip is not reported as a plain object.
            if (isClip(v.o)) return "movieclip";
            return v.o->isFunction() ? "function" : "object";
    }
    return "undefined";
}

bool Vm::strictEquals(const Value& a, const Value& b) {
    if (a.type != b.type) return false;
    switch (a.type) {
        case Value::Type::Undefined:
        case Value::Type::Null:
            return true;
        case Value::Type::Boolean:
            return a.b == b.b;
        case Value::Type::Number:
            // Plain double comparison: NaN differs from itself, and 0 equals -0.
            return a.n == b.n;
        case Value::Type::String:
            return a.s == b.s;
        case Value::Type::Object:
            return a.o == b.o;
    }
    return false;
}

// Converts step by step until both types match. For true and "1" the boolean becomes 1, then the
// text becomes 1, and the result is true.
bool Vm::equals(const Value& a, const Value& b) {
    if (a.type == b.type) return strictEquals(a, b);
    if (a.isNullish() && b.isNullish()) return true;
    // Null and undefined equal each other and nothing else, so null == 0 is false.
    if (a.isNullish() || b.isNullish()) return false;
    if (a.isNumber() && b.isString()) return a.n == toNumber(b);
    if (a.isString() && b.isNumber()) return toNumber(a) == b.n;
    if (a.type == Value::Type::Boolean) return equals(Value::number(a.b ? 1 : 0), b);
    if (b.type == Value::Type::Boolean) return equals(a, Value::number(b.b ? 1 : 0));
    if (a.isObject()) {
        Value p = toPrimitive(a);
        // A primitive result goes round again with one object fewer, so the recursion ends; an
        // object result can't be converted further and is unequal.
        return p.isObject() ? false : equals(p, b);
    }
    if (b.isObject()) {
        Value p = toPrimitive(b);
        return p.isObject() ? false : equals(a, p);
    }
    return false;
}

// Has three outcomes: undefined means that a side was NaN, which is neither less nor not less. Two
// strings compare by byte, so "10" is less than "9", while the number 10 against "9" compares as
// numbers and is not.
Value Vm::less(const Value& a, const Value& b) {
    Value pa = toPrimitive(a), pb = toPrimitive(b);
    if (pa.isString() && pb.isString()) return Value::boolean(pa.s < pb.s);
    double x = toNumber(pa), y = toNumber(pb);
    if (std::isnan(x) || std::isnan(y)) return Value();
    return Value::boolean(x < y);
}

static bool protoMatches(Object* p, Object* target, int depth) {
    // Interfaces can list each other in a circle, so the depth is limited instead of keeping a
    // list of those visited.
    if (!p || depth > 16) return false;
    if (p == target) return true;
    for (Object* i : p->interfaces)
        if (protoMatches(i, target, depth + 1)) return true;
    return false;
}

bool Vm::instanceOf(const Value& v, Object* ctor) {
    Object* o = v.object();
    if (!o || !ctor) return false;
    Object* proto = get(ctor, "prototype").object();
    if (!proto) return false;
    // Starts one link up: an object is not an instance because it is itself the prototype asked
    // for.
    Object* p = o->proto;
    for (int i = 0; p && i < kMaxChain; ++i, p = p->proto)
        if (protoMatches(p, proto, 0)) return true;
    return false;
}

void Vm::report(const std::string& kind, const std::string& text) {
    if (ctx_.diag) ctx_.diag->report(kind, text);
}

// Never returns. Callers such as str and the array setter rely on the throw to keep them from the
// oversized allocation that follows.
void Vm::abort(const std::string& kind, const std::string& text) {
    report(kind, text);
    throw ScriptAbort{};
}

void Vm::throwError(const std::string& message) {
    Object* e = make<Object>(errorProto);
    // The message is set before the throw, so a catch in the script finds it on the error object.
    put(e, "message", Value::string(message));
    throw ScriptThrow{Value::object(e)};
}

void Vm::traceOut(const std::string& text) {
    if (trace_) std::fprintf(stderr, "%s\n", text.c_str());
}

Object* Vm::registeredClass(uint16_t charId) {
    auto it = classes_.find(charId);
    return it == classes_.end() ? nullptr : it->second;
}

// A null constructor removes the registration, so registeredClass finds nothing for that character
// afterwards.
void Vm::registerClass(uint16_t charId, Object* ctor) {
    if (ctor)
        classes_[charId] = ctor;
    else
        classes_.erase(charId);
}

int Vm::addTimer(Timer t) {
    if (timers_.size() >= kMaxIntervals) {
        report("limit-script-intervals", "scripts set more than " + std::to_string(kMaxIntervals) +
                                             " intervals; the rest never run");
        // The movie keeps running with the timers it has; only the new one is refused.
        return 0;
    }
    t.id = nextTimer_++;
    // At least 1 ms, so a timer is never due at the moment it is set: an interval of 0 set at 500
    // is due at 501.
    t.interval = std::max<int64_t>(t.interval, 1);
    t.due = clock_.nowMs() + t.interval;
    timers_.push_back(std::move(t));
    // Read from the list because t has been moved from.
    return timers_.back().id;
}

// An id that matches no timer changes nothing, so clearing one twice does no harm.
void Vm::removeTimer(int id) {
    std::erase_if(timers_, [id](const Timer& t) { return t.id == id; });
}

std::unique_ptr<ScriptEngine> makeScriptEngineImpl(int version, PlayContext& ctx,
                                                   const Clock& clock) {
    return std::make_unique<Vm>(version, ctx, clock);
}

}  // namespace swf::avm1

namespace swf {

// Gives the rest of the player a Vm behind the ScriptEngine interface, so callers need none of the
// avm1 types.
std::unique_ptr<ScriptEngine> makeScriptEngine(int version, PlayContext& ctx, const Clock& clock) {
    return avm1::makeScriptEngineImpl(version, ctx, clock);
}

}  // namespace swf
