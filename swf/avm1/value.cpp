/*
 * Converts between numbers and text and reduces doubles to 32-bit integers by ECMAScript's modular
 * rule. The parser checks the whole text itself and calls strtod only on a form it has accepted.
 * The integer conversions share one path, with the signed result taken from the unsigned one.
 */
#include "swf/avm1/value.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace swf::avm1 {

std::string numberToString(double d) {
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
    if (d == 0) return "0";
    char buf[40];
    double a = std::fabs(d);
    // Whole numbers below 1e18 print all their digits here, without the rounding to 15 digits that
    // follows.
    if (a < 1e21 && a >= 1e-6 && std::floor(d) == d && a < 1e18) {
        std::snprintf(buf, sizeof buf, "%.0f", d);
        return buf;
    }
    std::snprintf(buf, sizeof buf, "%.15g", d);
    std::string s = buf;
    size_t e = s.find('e');
    if (e == std::string::npos) return s;
    int exp = std::atoi(s.c_str() + e + 1);
    std::string mant = s.substr(0, e);
    // 0.00001 arrives as "1e-05"; exp is -5, so 19 decimals are printed and the trailing zeros
    // trimmed to give "0.00001".
    if (exp < 21 && exp >= -6) {
        // %g chose an exponent where ECMAScript writes the digits out.
        std::snprintf(buf, sizeof buf, "%.*f", std::max(0, 14 - exp), d);
        std::string f = buf;
        if (f.find('.') != std::string::npos) {
            while (!f.empty() && f.back() == '0') f.pop_back();
            if (!f.empty() && f.back() == '.') f.pop_back();
        }
        return f;
    }
    // Rebuilding the exponent drops the zero padding of printf: "1e-07" becomes "1e-7".
    return mant + "e" + (exp > 0 ? "+" : "-") + std::to_string(std::abs(exp));
}

static bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

double stringToNumber(const std::string& s, bool emptyIsZero) {
    size_t i = 0, n = s.size();
    while (i < n && blank(s[i])) ++i;
    while (n > i && blank(s[n - 1])) --n;
    if (i == n) return emptyIsZero ? 0 : std::numeric_limits<double>::quiet_NaN();
    std::string t = s.substr(i, n - i);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A sign is not accepted before hexadecimal: "-0x10" goes on to the decimal check, stops at
    // the x and gives NaN.
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        double v = 0;
        for (size_t k = 2; k < t.size(); ++k) {
            if (!std::isxdigit(static_cast<unsigned char>(t[k]))) return nan;
            int dgt = std::isdigit(static_cast<unsigned char>(t[k]))
                          ? t[k] - '0'
                          : std::tolower(static_cast<unsigned char>(t[k])) - 'a' + 10;
            v = v * 16 + dgt;
        }
        return v;
    }
    if (t == "Infinity" || t == "+Infinity") return std::numeric_limits<double>::infinity();
    if (t == "-Infinity") return -std::numeric_limits<double>::infinity();
    // Only decimal forms: strtod would also take "inf", "nan" and hexadecimal floats.
    size_t k = 0;
    if (t[k] == '+' || t[k] == '-') ++k;
    bool digits = false;
    while (k < t.size() && std::isdigit(static_cast<unsigned char>(t[k]))) ++k, digits = true;
    if (k < t.size() && t[k] == '.') {
        ++k;
        while (k < t.size() && std::isdigit(static_cast<unsigned char>(t[k]))) ++k, digits = true;
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, "." and "+" don't.
    if (!digits) return nan;
    if (k < t.size() && (t[k] == 'e' || t[k] == 'E')) {
        ++k;
        if (k < t.size() && (t[k] == '+' || t[k] == '-')) ++k;
        bool expDigits = false;
        while (k < t.size() && std::isdigit(static_cast<unsigned char>(t[k])))
            ++k, expDigits = true;
        if (!expDigits) return nan;
    }
    // Leftover characters spoil the whole text, so "12px" is NaN and not 12.
    if (k != t.size()) return nan;
    return std::strtod(t.c_str(), nullptr);
}

uint32_t toUint32(double d) {
    // NaN and the infinities have no remainder to take, so they become 0.
    if (!std::isfinite(d)) return 0;
    double t = std::trunc(d);
    double m = std::fmod(t, 4294967296.0);
    // fmod keeps the sign of its input, so -1 stays -1 here and is moved up to 4294967295, which
    // the cast can hold.
    if (m < 0) m += 4294967296.0;
    return static_cast<uint32_t>(m);
}

int32_t toInt32(double d) {
    // The upper half of the unsigned range turns negative: 4294967295 becomes -1.
    return static_cast<int32_t>(toUint32(d));
}

}  // namespace swf::avm1
