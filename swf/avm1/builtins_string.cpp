// String and Math.
#include <cmath>
#include <random>

#include "swf/avm1/builtins.h"
#include "swf/avm1/strings.h"

namespace swf::avm1 {
namespace {

std::string text(Vm& vm, CallArgs& c) {
    if (auto* p = dynamic_cast<PrimitiveObject*>(c.self.object())) return vm.toString(p->value);
    return vm.toString(c.self);
}

bool utf8(Vm& vm) {
    return vm.version() >= 6;
}

Value ctor(Vm& vm, CallArgs& c) {
    std::string s = c.size() > 0 ? vm.toString(c.args[0]) : std::string();
    if (!c.constructing) return Value::string(s);
    return Value::object(vm.make<PrimitiveObject>(vm.stringProto, Value::string(s), "String"));
}

Value fromCharCode(Vm& vm, CallArgs& c) {
    std::string out;
    for (const Value& v : c.args) out += fromCodePoint(toUint32(vm.toNumber(v)) & 0xffff);
    return vm.str(out);
}

Value toStringFn(Vm& vm, CallArgs& c) {
    return Value::string(text(vm, c));
}

Value charAt(Vm& vm, CallArgs& c) {
    std::string s = text(vm, c);
    double i = argNumber(vm, c, 0);
    if (!(i >= 0)) return Value::string("");
    return Value::string(substring(s, static_cast<size_t>(clampToInt(i, 0)), 1, utf8(vm)));
}

Value charCodeAt(Vm& vm, CallArgs& c) {
    std::string s = text(vm, c);
    double i = argNumber(vm, c, 0);
    std::string ch =
        i >= 0 ? substring(s, static_cast<size_t>(clampToInt(i, 0)), 1, utf8(vm)) : std::string();
    if (ch.empty()) return Value::number(NAN);
    return Value::number(utf8(vm) ? firstCodePoint(ch) : static_cast<unsigned char>(ch[0]));
}

Value concat(Vm& vm, CallArgs& c) {
    std::string s = text(vm, c);
    for (const Value& v : c.args) {
        s += vm.toString(v);
        if (s.size() > kMaxString) vm.str(s);
    }
    return Value::string(s);
}

// Character index <-> byte offset for the index methods.
struct Indexed {
    std::string s;
    std::vector<size_t> off;
    size_t chars() const { return off.size() - 1; }
    size_t charAtByte(size_t b) const {
        return static_cast<size_t>(std::lower_bound(off.begin(), off.end(), b) - off.begin());
    }
};

Indexed indexed(Vm& vm, CallArgs& c) {
    Indexed x{text(vm, c), {}};
    x.off = charOffsets(x.s, utf8(vm));
    return x;
}

Value indexOf(Vm& vm, CallArgs& c) {
    Indexed x = indexed(vm, c);
    std::string what = vm.toString(c.arg(0));
    int from = clampToInt(argNumber(vm, c, 1), 0, static_cast<int>(x.chars()));
    size_t at = x.s.find(what, x.off[static_cast<size_t>(from)]);
    return Value::number(at == std::string::npos ? -1 : static_cast<double>(x.charAtByte(at)));
}

Value lastIndexOf(Vm& vm, CallArgs& c) {
    Indexed x = indexed(vm, c);
    std::string what = vm.toString(c.arg(0));
    int from = clampToInt(argNumber(vm, c, 1, static_cast<double>(x.chars())), 0,
                          static_cast<int>(x.chars()));
    size_t at = x.s.rfind(what, x.off[static_cast<size_t>(from)]);
    return Value::number(at == std::string::npos ? -1 : static_cast<double>(x.charAtByte(at)));
}

size_t clampIndex(double d, size_t n, bool negativeFromEnd) {
    if (std::isnan(d)) return 0;
    d = std::trunc(d);
    if (d < 0) d = negativeFromEnd ? std::max(0.0, static_cast<double>(n) + d) : 0;
    return static_cast<size_t>(std::min(d, static_cast<double>(n)));
}

Value slice(Vm& vm, CallArgs& c) {
    Indexed x = indexed(vm, c);
    size_t n = x.chars();
    size_t from = clampIndex(argNumber(vm, c, 0), n, true);
    size_t to =
        c.size() > 1 && !c.args[1].isUndefined() ? clampIndex(vm.toNumber(c.args[1]), n, true) : n;
    if (to <= from) return Value::string("");
    return Value::string(x.s.substr(x.off[from], x.off[to] - x.off[from]));
}

Value substring(Vm& vm, CallArgs& c) {
    Indexed x = indexed(vm, c);
    size_t n = x.chars();
    size_t from = clampIndex(argNumber(vm, c, 0), n, false);
    size_t to =
        c.size() > 1 && !c.args[1].isUndefined() ? clampIndex(vm.toNumber(c.args[1]), n, false) : n;
    if (to < from) std::swap(from, to);
    return Value::string(x.s.substr(x.off[from], x.off[to] - x.off[from]));
}

Value substr(Vm& vm, CallArgs& c) {
    Indexed x = indexed(vm, c);
    size_t n = x.chars();
    size_t from = clampIndex(argNumber(vm, c, 0), n, true);
    double len =
        c.size() > 1 && !c.args[1].isUndefined() ? vm.toNumber(c.args[1]) : static_cast<double>(n);
    size_t to = std::isnan(len) || len <= 0
                    ? from
                    : std::min(n, from + static_cast<size_t>(std::min(len, 1e9)));
    return Value::string(x.s.substr(x.off[from], x.off[to] - x.off[from]));
}

Value split(Vm& vm, CallArgs& c) {
    std::string s = text(vm, c);
    ArrayObject* out = vm.newArray();
    if (c.arg(0).isUndefined()) {
        out->items.push_back(Value::string(s));
        return Value::object(out);
    }
    std::string sep = vm.toString(c.arg(0));
    double limit = argNumber(vm, c, 1, 1e18);
    auto add = [&](std::string part) {
        if (static_cast<double>(out->items.size()) >= limit) return false;
        if (out->items.size() >= kMaxArray) return false;
        out->items.push_back(Value::string(std::move(part)));
        return true;
    };
    if (sep.empty()) {
        std::vector<size_t> off = charOffsets(s, utf8(vm));
        for (size_t i = 0; i + 1 < off.size(); ++i)
            if (!add(s.substr(off[i], off[i + 1] - off[i]))) break;
        return Value::object(out);
    }
    size_t at = 0;
    for (;;) {
        size_t next = s.find(sep, at);
        if (!add(s.substr(at, next == std::string::npos ? std::string::npos : next - at))) break;
        if (next == std::string::npos) break;
        at = next + sep.size();
    }
    return Value::object(out);
}

Value toLowerCase(Vm& vm, CallArgs& c) {
    return Value::string(toLowerText(text(vm, c)));
}

Value toUpperCase(Vm& vm, CallArgs& c) {
    return Value::string(toUpperText(text(vm, c)));
}

double num(Vm& vm, CallArgs& c, size_t i) {
    return i < c.size() ? vm.toNumber(c.args[i]) : NAN;
}

#define MATH1(name, expr)             \
    Value name(Vm& vm, CallArgs& c) { \
        double x = num(vm, c, 0);     \
        return Value::number(expr);   \
    }
MATH1(mAbs, std::fabs(x))
MATH1(mAcos, std::acos(x))
MATH1(mAsin, std::asin(x))
MATH1(mAtan, std::atan(x))
MATH1(mCeil, std::ceil(x))
MATH1(mCos, std::cos(x))
MATH1(mExp, std::exp(x))
MATH1(mFloor, std::floor(x))
MATH1(mLog, std::log(x))
MATH1(mRound, std::floor(x + 0.5))
MATH1(mSin, std::sin(x))
MATH1(mSqrt, std::sqrt(x))
MATH1(mTan, std::tan(x))
#undef MATH1

Value mAtan2(Vm& vm, CallArgs& c) {
    return Value::number(std::atan2(num(vm, c, 0), num(vm, c, 1)));
}

Value mPow(Vm& vm, CallArgs& c) {
    return Value::number(std::pow(num(vm, c, 0), num(vm, c, 1)));
}

Value mMax(Vm& vm, CallArgs& c) {
    double r = -INFINITY;
    for (const Value& v : c.args) {
        double x = vm.toNumber(v);
        if (std::isnan(x)) return Value::number(NAN);
        r = std::max(r, x);
    }
    return Value::number(r);
}

Value mMin(Vm& vm, CallArgs& c) {
    double r = INFINITY;
    for (const Value& v : c.args) {
        double x = vm.toNumber(v);
        if (std::isnan(x)) return Value::number(NAN);
        r = std::min(r, x);
    }
    return Value::number(r);
}

Value mRandom(Vm& vm, CallArgs&) {
    return Value::number(std::uniform_real_distribution<double>(0, 1)(vm.random()));
}

}  // namespace

void installString(Vm& vm) {
    vm.stringProto = vm.make<PrimitiveObject>(vm.objectProto, Value::string(""), "String");
    Object* p = vm.stringProto;
    method(vm, p, "toString", toStringFn);
    method(vm, p, "valueOf", toStringFn);
    method(vm, p, "charAt", charAt);
    method(vm, p, "charCodeAt", charCodeAt);
    method(vm, p, "concat", concat);
    method(vm, p, "indexOf", indexOf);
    method(vm, p, "lastIndexOf", lastIndexOf);
    method(vm, p, "slice", slice);
    method(vm, p, "substring", substring);
    method(vm, p, "substr", substr);
    method(vm, p, "split", split);
    method(vm, p, "toLowerCase", toLowerCase);
    method(vm, p, "toUpperCase", toUpperCase);
    FunctionObject* string = defineClass(vm, "String", ctor, p);
    method(vm, string, "fromCharCode", fromCharCode);
}

void installMath(Vm& vm) {
    Object* m = vm.newObject();
    vm.putHidden(vm.global, "Math", Value::object(m));
    const std::pair<const char*, NativeFn> fns[] = {
        {"abs", mAbs},   {"acos", mAcos}, {"asin", mAsin}, {"atan", mAtan},     {"atan2", mAtan2},
        {"ceil", mCeil}, {"cos", mCos},   {"exp", mExp},   {"floor", mFloor},   {"log", mLog},
        {"max", mMax},   {"min", mMin},   {"pow", mPow},   {"random", mRandom}, {"round", mRound},
        {"sin", mSin},   {"sqrt", mSqrt}, {"tan", mTan},
    };
    for (auto [name, fn] : fns) method(vm, m, name, fn);
    const std::pair<const char*, double> constants[] = {
        {"E", 2.718281828459045},        {"LN10", 2.302585092994046},   {"LN2", 0.6931471805599453},
        {"LOG10E", 0.4342944819032518},  {"LOG2E", 1.4426950408889634}, {"PI", 3.141592653589793},
        {"SQRT1_2", 0.7071067811865476}, {"SQRT2", 1.4142135623730951},
    };
    for (auto [name, v] : constants) vm.putHidden(m, name, Value::number(v));
}

}  // namespace swf::avm1
