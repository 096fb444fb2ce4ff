#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace swf::avm1 {

class Object;

// An ActionScript value. Strings are byte strings as the movie holds them (UTF-8 from
// version 6 on, the movie's code page before).
struct Value {
    enum class Type : uint8_t { Undefined, Null, Boolean, Number, String, Object };
    Type type = Type::Undefined;
    bool b = false;
    double n = 0;
    Object* o = nullptr;
    std::string s;

    Value() = default;
    static Value null() {
        Value v;
        v.type = Type::Null;
        return v;
    }
    static Value boolean(bool x) {
        Value v;
        v.type = Type::Boolean;
        v.b = x;
        return v;
    }
    static Value number(double x) {
        Value v;
        v.type = Type::Number;
        v.n = x;
        return v;
    }
    static Value string(std::string x) {
        Value v;
        v.type = Type::String;
        v.s = std::move(x);
        return v;
    }
    static Value object(Object* x) {
        if (!x) return null();
        Value v;
        v.type = Type::Object;
        v.o = x;
        return v;
    }

    bool isUndefined() const { return type == Type::Undefined; }
    bool isNull() const { return type == Type::Null; }
    bool isNullish() const { return type == Type::Undefined || type == Type::Null; }
    bool isNumber() const { return type == Type::Number; }
    bool isString() const { return type == Type::String; }
    bool isObject() const { return type == Type::Object; }
    Object* object() const { return type == Type::Object ? o : nullptr; }
};

// ECMAScript number to text as the player prints it: 15 significant digits, exponents from
// 1e21 and below 1e-6.
std::string numberToString(double d);
// Text to number: decimal with optional exponent, "0x" hexadecimal, blanks around; NaN
// for anything else. `emptyIsZero`: the empty text (and blanks only) gives 0, as before
// version 7.
double stringToNumber(const std::string& s, bool emptyIsZero);
// A number as an index or count: NaN is 0, the rest truncated and held to [lo, hi].
inline int clampToInt(double d, int lo = -2147483647 - 1, int hi = 2147483647) {
    if (!(d == d)) return 0;
    if (d <= lo) return lo;
    if (d >= hi) return hi;
    return static_cast<int>(d);
}

// ToInt32 and ToUint32 of ECMAScript.
int32_t toInt32(double d);
uint32_t toUint32(double d);

}  // namespace swf::avm1
