// Object, Function, Number, Boolean, Error and the global functions.
#include "swf/avm1/builtins.h"

#include <cmath>
#include <limits>

#include "swf/avm1/clip.h"
#include "swf/clock.h"
#include "swf/timeline.h"

namespace swf::avm1 {

FunctionObject* method(Vm& vm, Object* on, const char* name, NativeFn fn) {
    FunctionObject* f = vm.newNative(fn);
    vm.putHidden(on, name, Value::object(f));
    return f;
}

FunctionObject* defineClass(Vm& vm, const char* name, NativeFn fn, Object* proto) {
    FunctionObject* f = vm.newNative(fn);
    vm.putHidden(f, "prototype", Value::object(proto));
    vm.putHidden(proto, "constructor", Value::object(f));
    vm.putHidden(vm.global, name, Value::object(f));
    return f;
}

double argNumber(Vm& vm, CallArgs& c, size_t i, double otherwise) {
    return i < c.size() && !c.args[i].isUndefined() ? vm.toNumber(c.args[i]) : otherwise;
}

Object* thisObject(Vm& vm, CallArgs& c) {
    return c.self.isObject() ? c.self.o : vm.toObject(c.self);
}

void reportRefusedLoad(Vm& vm, const char* what, const Value& url) {
    vm.report("script-refused-url", std::string("the movie asked to load ") + what + "\"" +
                                        vm.toString(url).substr(0, 80) +
                                        "\"; the player opens nothing from outside");
}

void accessor(Vm& vm, Object* on, const char* name, NativeFn get, NativeFn set) {
    Property& p = on->props[vm.key(name)];
    p.name = name;
    p.getter = vm.newNative(get);
    p.setter = set ? vm.newNative(set) : nullptr;
    p.flags |= kDontEnum;
    p.seq = on->nextSeq++;
}

namespace {

Value objectCtor(Vm& vm, CallArgs& c) {
    if (c.size() > 0 && c.args[0].isObject()) return c.args[0];
    if (c.size() > 0 && !c.args[0].isNullish()) return Value::object(vm.toObject(c.args[0]));
    return c.constructing ? c.self : Value::object(vm.newObject());
}

Value objectToString(Vm& vm, CallArgs& c) {
    Object* o = c.self.object();
    if (o && o->isFunction()) return Value::string("[type Function]");
    if (o && isClip(o)) return Value::string(clipPath(vm, o));
    return Value::string("[object Object]");
}

Value objectValueOf(Vm&, CallArgs& c) {
    return c.self;
}

Value hasOwnProperty(Vm& vm, CallArgs& c) {
    return Value::boolean(vm.hasOwn(thisObject(vm, c), vm.toString(c.arg(0))));
}

Value isPrototypeOf(Vm& vm, CallArgs& c) {
    Object* self = thisObject(vm, c);
    Object* o = c.arg(0).object();
    for (int i = 0; o && i < 256; ++i) {
        o = o->proto;
        if (o == self) return Value::boolean(true);
    }
    return Value::boolean(false);
}

Value propertyIsEnumerable(Vm& vm, CallArgs& c) {
    Object* o = thisObject(vm, c);
    Property* p = o ? o->find(vm.key(vm.toString(c.arg(0)))) : nullptr;
    return Value::boolean(p && !(p->flags & kDontEnum));
}

Value addProperty(Vm& vm, CallArgs& c) {
    Object* o = thisObject(vm, c);
    std::string name = vm.toString(c.arg(0));
    auto* getter = dynamic_cast<FunctionObject*>(c.arg(1).object());
    auto* setter = dynamic_cast<FunctionObject*>(c.arg(2).object());
    if (!o || name.empty() || !getter) return Value::boolean(false);
    Property& p = o->props[vm.key(name)];
    p.name = name;
    p.value = Value();
    p.getter = getter;
    p.setter = setter;
    p.seq = o->nextSeq++;
    return Value::boolean(true);
}

Value watch(Vm& vm, CallArgs& c) {
    Object* o = thisObject(vm, c);
    auto* fn = dynamic_cast<FunctionObject*>(c.arg(1).object());
    if (!o || !fn) return Value::boolean(false);
    o->watches[vm.key(vm.toString(c.arg(0)))] = {fn, c.arg(2)};
    return Value::boolean(true);
}

Value unwatch(Vm& vm, CallArgs& c) {
    Object* o = thisObject(vm, c);
    return Value::boolean(o && o->watches.erase(vm.key(vm.toString(c.arg(0)))) > 0);
}

Value registerClass(Vm& vm, CallArgs& c) {
    std::string name = vm.toString(c.arg(0));
    const Movie* movie = vm.context().movie;
    int id = movie ? movie->exportedId(name) : -1;
    if (id < 0) return Value::boolean(false);
    vm.registerClass(static_cast<uint16_t>(id), c.arg(1).object());
    return Value::boolean(true);
}

Value functionCall(Vm& vm, CallArgs& c) {
    std::vector<Value> args(c.args.begin() + (c.size() > 0 ? 1 : 0), c.args.end());
    return vm.call(c.self, c.arg(0), args);
}

Value functionApply(Vm& vm, CallArgs& c) {
    std::vector<Value> args;
    if (auto* a = dynamic_cast<ArrayObject*>(c.arg(1).object())) args = a->items;
    return vm.call(c.self, c.arg(0), args);
}

Value functionCtor(Vm& vm, CallArgs& c) {
    return c.constructing ? c.self : Value::object(vm.newObject());
}

// ASSetPropFlags(object, names, set, clear): names as an array, a comma list or null (all).
Value setPropFlags(Vm& vm, CallArgs& c) {
    Object* o = c.arg(0).object();
    if (!o) return Value();
    std::vector<std::string> names;
    if (auto* a = dynamic_cast<ArrayObject*>(c.arg(1).object())) {
        for (const Value& v : a->items) names.push_back(vm.key(vm.toString(v)));
    } else if (!c.arg(1).isNullish()) {
        std::string list = vm.toString(c.arg(1));
        size_t i = 0;
        while (i <= list.size()) {
            size_t j = list.find(',', i);
            names.push_back(
                vm.key(list.substr(i, j == std::string::npos ? std::string::npos : j - i)));
            if (j == std::string::npos) break;
            i = j + 1;
        }
    }
    uint8_t set = static_cast<uint8_t>(toUint32(argNumber(vm, c, 2)) & 7);
    uint8_t clear = static_cast<uint8_t>(toUint32(argNumber(vm, c, 3)) & 7);
    for (auto& [k, p] : o->props)
        if (c.arg(1).isNullish() || std::find(names.begin(), names.end(), k) != names.end())
            p.flags = static_cast<uint8_t>((p.flags & ~clear) | set);
    return Value();
}

Value numberCtor(Vm& vm, CallArgs& c) {
    double n = c.size() > 0 ? vm.toNumber(c.args[0]) : 0;
    if (!c.constructing) return Value::number(n);
    return Value::object(vm.make<PrimitiveObject>(vm.numberProto, Value::number(n), "Number"));
}

Value primitiveOf(CallArgs& c) {
    if (auto* p = dynamic_cast<PrimitiveObject*>(c.self.object())) return p->value;
    return c.self;
}

std::string radixString(double d, int radix) {
    if (!std::isfinite(d) || radix == 10 || std::trunc(d) != d) return numberToString(d);
    bool neg = d < 0;
    double v = std::fabs(d);
    std::string out;
    do {
        int digit = static_cast<int>(std::fmod(v, radix));
        out.insert(out.begin(), static_cast<char>(digit < 10 ? '0' + digit : 'a' + digit - 10));
        v = std::floor(v / radix);
    } while (v >= 1 && out.size() < 80);
    return neg ? "-" + out : out;
}

Value numberToStringFn(Vm& vm, CallArgs& c) {
    double d = vm.toNumber(primitiveOf(c));
    int radix = clampToInt(argNumber(vm, c, 0, 10), 0, 99);
    if (radix < 2 || radix > 36) radix = 10;
    return Value::string(radixString(d, radix));
}

Value valueOfFn(Vm&, CallArgs& c) {
    return primitiveOf(c);
}

Value booleanCtor(Vm& vm, CallArgs& c) {
    bool b = c.size() > 0 && vm.toBoolean(c.args[0]);
    if (!c.constructing) return Value::boolean(b);
    return Value::object(vm.make<PrimitiveObject>(vm.booleanProto, Value::boolean(b), "Boolean"));
}

Value booleanToString(Vm& vm, CallArgs& c) {
    return Value::string(vm.toBoolean(primitiveOf(c)) ? "true" : "false");
}

Value errorCtor(Vm& vm, CallArgs& c) {
    Object* o = c.constructing ? c.self.object() : vm.make<Object>(vm.errorProto);
    if (o && c.size() > 0 && !c.args[0].isUndefined()) vm.put(o, "message", c.args[0]);
    return Value::object(o);
}

Value errorToString(Vm& vm, CallArgs& c) {
    return Value::string(vm.toString(vm.get(c.self, "message")));
}

Value isNaNFn(Vm& vm, CallArgs& c) {
    return Value::boolean(std::isnan(vm.toNumber(c.arg(0))));
}

Value isFiniteFn(Vm& vm, CallArgs& c) {
    return Value::boolean(std::isfinite(vm.toNumber(c.arg(0))));
}

Value parseIntFn(Vm& vm, CallArgs& c) {
    std::string s = vm.toString(c.arg(0));
    size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
    int radix = clampToInt(argNumber(vm, c, 1, 0), 0, 99);
    if ((radix == 0 || radix == 16) && i + 1 < s.size() && s[i] == '0' &&
        (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        radix = 16;
        i += 2;
    } else if (radix == 0 && i + 1 < s.size() && s[i] == '0') {
        radix = 8;  // a leading zero reads as octal, as the player does
    }
    if (radix == 0) radix = 10;
    if (radix < 2 || radix > 36) return Value::number(std::numeric_limits<double>::quiet_NaN());
    double v = 0;
    bool any = false;
    for (; i < s.size(); ++i) {
        int d = std::isdigit(static_cast<unsigned char>(s[i])) ? s[i] - '0'
                : std::isalpha(static_cast<unsigned char>(s[i]))
                    ? std::tolower(static_cast<unsigned char>(s[i])) - 'a' + 10
                    : 99;
        if (d >= radix) break;
        v = v * radix + d;
        any = true;
    }
    if (!any) return Value::number(std::numeric_limits<double>::quiet_NaN());
    return Value::number(neg ? -v : v);
}

Value parseFloatFn(Vm& vm, CallArgs& c) {
    std::string s = vm.toString(c.arg(0));
    size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    // The longest prefix that reads as a number.
    for (size_t n = s.size() - i; n > 0; --n) {
        double d = stringToNumber(s.substr(i, n), false);
        if (!std::isnan(d) && s.compare(i, 2, "0x") != 0) return Value::number(d);
    }
    return Value::number(std::numeric_limits<double>::quiet_NaN());
}

Value escapeFn(Vm& vm, CallArgs& c) {
    std::string s = vm.toString(c.arg(0)), out;
    static const char* hex = "0123456789ABCDEF";
    for (unsigned char ch : s) {
        if (std::isalnum(ch) || ch == '-' || ch == '_' || ch == '.' || ch == '*' || ch == '@' ||
            ch == '/' || ch == '+') {
            out += static_cast<char>(ch);
        } else {
            out += '%';
            out += hex[ch >> 4];
            out += hex[ch & 15];
        }
    }
    return vm.str(out);
}

Value unescapeFn(Vm& vm, CallArgs& c) {
    std::string s = vm.toString(c.arg(0)), out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() &&
            std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return Value::string(out);
}

// setInterval(function, ms, args...) or setInterval(object, "method", ms, args...).
Value addTimer(Vm& vm, CallArgs& c, bool once) {
    Vm::Timer t;
    size_t next;
    if (c.arg(0).isObject() && c.arg(0).o->isFunction()) {
        t.fn = c.arg(0);
        next = 1;
    } else if (c.arg(0).isObject()) {
        t.fn = c.arg(0);
        t.method = vm.toString(c.arg(1));
        next = 2;
    } else {
        return Value();
    }
    double ms = argNumber(vm, c, next, 0);
    t.interval = std::isfinite(ms) ? static_cast<int64_t>(std::clamp(ms, 1.0, 1e12)) : 1;
    t.args.assign(c.args.begin() + static_cast<long>(std::min(c.size(), next + 1)), c.args.end());
    t.once = once;
    int id = vm.addTimer(std::move(t));
    return id ? Value::number(id) : Value();
}

Value setIntervalFn(Vm& vm, CallArgs& c) {
    return addTimer(vm, c, false);
}

Value setTimeoutFn(Vm& vm, CallArgs& c) {
    return addTimer(vm, c, true);
}

Value clearTimerFn(Vm& vm, CallArgs& c) {
    vm.removeTimer(clampToInt(vm.toNumber(c.arg(0))));
    return Value();
}

Value getTimerFn(Vm& vm, CallArgs&) {
    return Value::number(static_cast<double>(vm.clock().nowMs() - vm.context().startMs));
}

Value nothing(Vm&, CallArgs&) {
    return Value();
}

Value getVersionFn(Vm&, CallArgs&) {
    return Value::string("LNX 10,0,0,0");
}

}  // namespace

void installObjectAndFunction(Vm& vm) {
    Object* op = vm.objectProto;
    method(vm, op, "toString", objectToString);
    method(vm, op, "toLocaleString", objectToString);
    method(vm, op, "valueOf", objectValueOf);
    method(vm, op, "hasOwnProperty", hasOwnProperty);
    method(vm, op, "isPrototypeOf", isPrototypeOf);
    method(vm, op, "propertyIsEnumerable", propertyIsEnumerable);
    method(vm, op, "addProperty", addProperty);
    method(vm, op, "watch", watch);
    method(vm, op, "unwatch", unwatch);
    FunctionObject* object = defineClass(vm, "Object", objectCtor, op);
    method(vm, object, "registerClass", registerClass);
    vm.objectCtor = object;
    Object* fp = vm.functionProto;
    method(vm, fp, "call", functionCall);
    method(vm, fp, "apply", functionApply);
    method(vm, fp, "toString", objectToString);
    defineClass(vm, "Function", functionCtor, fp);

    vm.numberProto = vm.make<PrimitiveObject>(op, Value::number(0), "Number");
    method(vm, vm.numberProto, "toString", numberToStringFn);
    method(vm, vm.numberProto, "valueOf", valueOfFn);
    FunctionObject* number = defineClass(vm, "Number", numberCtor, vm.numberProto);
    vm.putHidden(number, "MAX_VALUE", Value::number(std::numeric_limits<double>::max()));
    vm.putHidden(number, "MIN_VALUE", Value::number(std::numeric_limits<double>::denorm_min()));
    vm.putHidden(number, "NaN", Value::number(std::numeric_limits<double>::quiet_NaN()));
    vm.putHidden(number, "POSITIVE_INFINITY",
                 Value::number(std::numeric_limits<double>::infinity()));
    vm.putHidden(number, "NEGATIVE_INFINITY",
                 Value::number(-std::numeric_limits<double>::infinity()));

    vm.booleanProto = vm.make<PrimitiveObject>(op, Value::boolean(false), "Boolean");
    method(vm, vm.booleanProto, "toString", booleanToString);
    method(vm, vm.booleanProto, "valueOf", valueOfFn);
    defineClass(vm, "Boolean", booleanCtor, vm.booleanProto);

    vm.errorProto = vm.make<Object>(op);
    vm.putHidden(vm.errorProto, "name", Value::string("Error"));
    vm.putHidden(vm.errorProto, "message", Value::string("Error"));
    method(vm, vm.errorProto, "toString", errorToString);
    defineClass(vm, "Error", errorCtor, vm.errorProto);
}

void installGlobals(Vm& vm) {
    Object* g = vm.global;
    method(vm, g, "isNaN", isNaNFn);
    method(vm, g, "isFinite", isFiniteFn);
    method(vm, g, "parseInt", parseIntFn);
    method(vm, g, "parseFloat", parseFloatFn);
    method(vm, g, "escape", escapeFn);
    method(vm, g, "unescape", unescapeFn);
    method(vm, g, "setInterval", setIntervalFn);
    method(vm, g, "setTimeout", setTimeoutFn);
    method(vm, g, "clearInterval", clearTimerFn);
    method(vm, g, "clearTimeout", clearTimerFn);
    method(vm, g, "getTimer", getTimerFn);
    method(vm, g, "ASSetPropFlags", setPropFlags);
    method(vm, g, "updateAfterEvent", nothing);
    method(vm, g, "getVersion", getVersionFn);
    vm.putHidden(g, "NaN", Value::number(std::numeric_limits<double>::quiet_NaN()));
    vm.putHidden(g, "Infinity", Value::number(std::numeric_limits<double>::infinity()));
}

void installBuiltins(Vm& vm) {
    vm.objectProto = vm.make<Object>(nullptr);
    vm.functionProto = vm.make<Object>(vm.objectProto);
    vm.global = vm.make<Object>(vm.objectProto);
    installObjectAndFunction(vm);
    installGlobals(vm);
    installArray(vm);
    installString(vm);
    installMath(vm);
    installDate(vm);
    installClip(vm);
    installDrawing(vm);
    installTextField(vm);
    installGeometry(vm);
    installInert(vm);
    installSound(vm);
}

}  // namespace swf::avm1
