#pragma once

// Helpers for the script machine's tests: expressions built with the action assembler, and
// movies that run them.
#include "tests/swf/engine_fixture.h"
#include "tests/swfwriter/actasm.h"

namespace avm1test {

using enginetest::Bytes;
using enginetest::Playing;
using swftest::Asm;
using swftest::code;
using swftest::Place;
using swftest::val;

// The running value of an expression in `r`: r = <expr>.
inline Asm r(const Asm& expr) {
    return code().set("r", expr);
}

inline Asm num(double v) {
    return val(v);
}

inline Asm str(const char* s) {
    return val(s);
}

inline Asm binary(const Asm& a, const Asm& b, uint8_t op) {
    return code().append(a).append(b).op(op);
}

// [items...] as InitArray builds it.
inline Asm array(std::initializer_list<Asm> items) {
    Asm a;
    for (auto it = std::rbegin(items); it != std::rend(items); ++it) a.append(*it);
    return a.push({static_cast<int>(items.size())}).op(0x42);
}

// {name: value, ...} as InitObject builds it.
inline Asm object(std::initializer_list<std::pair<const char*, Asm>> props) {
    Asm a;
    for (auto& [k, v] : props) a.push({k}).append(v);
    return a.push({static_cast<int>(props.size())}).op(0x43);
}

inline Asm fn(const std::vector<std::string>& params, const Asm& body) {
    return code().function("", params, body);
}

inline Asm ret(const Asm& v) {
    return code().append(v).op(0x3e);
}

inline swftest::SwfWriter movieWith(const Asm& actions, int version) {
    swftest::SwfWriter w(version, swftest::pxRect(0, 0, 100, 100), 10);
    w.setBackground({255, 255, 255, 255});
    w.doAction(actions.bytes());
    w.showFrame();
    w.doAction(code().op(0x07).bytes());  // stops, so the first frame's actions run once
    w.showFrame();
    w.end();
    return w;
}

// Runs `actions` in the first frame of a movie of `version` and reads `var`.
inline std::string result(const Asm& actions, int version = 8, const char* var = "r") {
    Playing p(movieWith(actions, version).finish());
    auto v = p.player.scriptVariable(var);
    EXPECT_TRUE(p.reports.lines->empty()) << p.reports.all();
    return v ? *v : "(undefined)";
}

struct Case {
    const char* name;
    Asm actions;
    std::string want;
    int version = 8;
};

inline void runTable(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(result(c.actions, c.version), c.want);
    }
}

}  // namespace avm1test
