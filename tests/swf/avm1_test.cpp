// The script machine: small programs built with the action assembler, their results read
// back through the movie's variables or its pixels.
#include "tests/swfwriter/actasm.h"
#include "tests/swf/engine_fixture.h"

using namespace enginetest;
using swftest::Asm;
using swftest::code;
using swftest::Place;
using swftest::val;

namespace {

// The running value of an expression in `r`: r = <expr>.
Asm r(const Asm& expr) {
    return code().set("r", expr);
}

Asm num(double v) {
    return val(v);
}

Asm str(const char* s) {
    return val(s);
}

Asm binary(const Asm& a, const Asm& b, uint8_t op) {
    return code().append(a).append(b).op(op);
}

// [items...] as InitArray builds it.
Asm array(std::initializer_list<Asm> items) {
    Asm a;
    for (auto it = std::rbegin(items); it != std::rend(items); ++it) a.append(*it);
    return a.push({static_cast<int>(items.size())}).op(0x42);
}

// {name: value, ...} as InitObject builds it.
Asm object(std::initializer_list<std::pair<const char*, Asm>> props) {
    Asm a;
    for (auto& [k, v] : props) a.push({k}).append(v);
    return a.push({static_cast<int>(props.size())}).op(0x43);
}

Asm fn(const std::vector<std::string>& params, const Asm& body) {
    return code().function("", params, body);
}

Asm ret(const Asm& v) {
    return code().append(v).op(0x3e);
}

swftest::SwfWriter movieWith(const Asm& actions, int version) {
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
std::string result(const Asm& actions, int version = 8, const char* var = "r") {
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

void runTable(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(result(c.actions, c.version), c.want);
    }
}

TEST(Avm1, ArithmeticAndConversionsByVersion) {
    Asm undefinedText = r(binary(str(""), code().get("nothing"), 0x47));
    Asm caseOfNames = code().set("Abc", num(1)).set("r", code().get("abc").op(0x44));
    runTable({
        {"1 + 2", r(binary(num(1), num(2), 0x47)), "3"},
        {"\"1\" + 2 joins", r(binary(str("1"), num(2), 0x47)), "12"},
        {"old Add adds numbers", r(binary(str("1"), num(2), 0x0a)), "3"},
        {"0.1 + 0.2 prints 15 digits", r(binary(num(0.1), num(0.2), 0x47)), "0.3"},
        {"1 / 3", r(binary(num(1), num(3), 0x0d)), "0.333333333333333"},
        {"1e21", r(num(1e21)), "1e+21"},
        {"1e-7", r(num(1e-7)), "1e-7"},
        {"large integer", r(num(123456789012345.0)), "123456789012345"},
        {"modulo", r(binary(num(-7), num(3), 0x3f)), "-1"},
        {"divide by zero", r(binary(num(1), num(0), 0x0d)), "Infinity"},
        {"divide by zero in version 4", r(binary(num(1), num(0), 0x0d)), "#ERROR#", 4},
        {"unsigned shift", r(binary(num(-1), num(28), 0x65)), "15"},
        {"shift into the sign", r(binary(num(1), num(31), 0x63)), "-2147483648"},
        {"bit and of fractions", r(binary(num(5.9), num(3), 0x60)), "1"},
        {"undefined as text, version 6", undefinedText, "", 6},
        {"undefined as text, version 7", undefinedText, "undefined", 7},
        {"Number(\"\"), version 6", r(code().call("Number", {str("")})), "0", 6},
        {"Number(\"\"), version 7", r(code().call("Number", {str("")})), "NaN", 7},
        {"Number(\" 0x1A \")", r(code().call("Number", {str(" 0x1A ")})), "26"},
        {"Boolean(\"abc\"), version 6", r(code().call("Boolean", {str("abc")})), "false", 6},
        {"Boolean(\"abc\"), version 7", r(code().call("Boolean", {str("abc")})), "true", 7},
        {"names ignore case before version 7", caseOfNames, "number", 6},
        {"names keep case from version 7", caseOfNames, "undefined", 7},
        {"null == undefined", r(code().push({Asm::Null{}, Asm::Undefined{}}).op(0x49)), "true"},
        {"\"1\" == 1", r(binary(str("1"), num(1), 0x49)), "true"},
        {"\"1\" === 1", r(binary(str("1"), num(1), 0x66)), "false"},
        {"1 < NaN is undefined", r(binary(num(1), code().get("NaN"), 0x48).op(0x44)), "undefined"},
        {"\"10\" < \"9\" compares text", r(binary(str("10"), str("9"), 0x48)), "true"},
        {"Equals of version 4 gives numbers", r(binary(num(2), num(2), 0x0e)), "1", 4},
        {"parseInt hex", r(code().call("parseInt", {str("0x1f")})), "31"},
        {"parseFloat prefix", r(code().call("parseFloat", {str("3.5px")})), "3.5"},
        {"typeof function", r(fn({}, code()).op(0x44)), "function"},
        {"ToInteger", r(code().append(num(-3.7)).op(0x18)), "-3"},
    });
}

TEST(Avm1, StringMethods) {
    auto on = [](const char* s, const char* m, std::initializer_list<Asm> args = {}) {
        return r(code().callMethod(str(s), m, args));
    };
    runTable({
        {"toUpperCase", on("Hello", "toUpperCase"), "HELLO"},
        {"substr from the end", on("abcdef", "substr", {num(-3), num(2)}), "de"},
        {"substring swaps", on("abcdef", "substring", {num(4), num(1)}), "bcd"},
        {"slice from the end", on("abcdef", "slice", {num(-2)}), "ef"},
        {"indexOf", on("hello", "indexOf", {str("l")}), "2"},
        {"lastIndexOf", on("hello", "lastIndexOf", {str("l")}), "3"},
        {"charCodeAt", on("abc", "charCodeAt", {num(1)}), "98"},
        {"charAt of a multibyte text", on("\xd0\xb4\xd0\xb0", "charAt", {num(1)}), "\xd0\xb0"},
        {"length counts characters", r(str("h\xc3\xa9llo").getMember("length")), "5"},
        {"split and join",
         r(code().callMethod(code().callMethod(str("a,b,c"), "split", {str(",")}), "join",
                             {str("-")})),
         "a-b-c"},
        {"fromCharCode",
         r(code().callMethod(code().get("String"), "fromCharCode", {num(72), num(105)})), "Hi"},
        {"StringExtract is 1-based",
         r(code().append(str("abcdef")).append(num(2)).append(num(3)).op(0x15)), "bcd"},
    });
}

TEST(Avm1, ArraysAndSorting) {
    auto sorted = [](std::initializer_list<Asm> items, std::initializer_list<Asm> args) {
        return code()
            .set("a", array(items))
            .append(code().callMethod(code().get("a"), "sort", args).op(0x17))
            .set("r", code().callMethod(code().get("a"), "join", {}));
    };
    Asm descendingFn = fn({"x", "y"}, ret(binary(code().get("y"), code().get("x"), 0x0b)));
    Asm records = code().set(
        "a", array({object({{"n", num(3)}}), object({{"n", num(1)}}), object({{"n", num(2)}})}));
    runTable({
        {"sort as text", sorted({num(10), num(9), num(1)}, {}), "1,10,9"},
        {"sort NUMERIC", sorted({num(10), num(9), num(1)}, {num(16)}), "1,9,10"},
        {"sort NUMERIC|DESCENDING", sorted({num(10), num(9), num(1)}, {num(18)}), "10,9,1"},
        {"sort CASEINSENSITIVE", sorted({str("b"), str("A"), str("c")}, {num(1)}), "A,b,c"},
        {"sort by a function", sorted({num(1), num(3), num(2)}, {descendingFn}), "3,2,1"},
        {"sortOn a field",
         code()
             .append(records)
             .append(code().callMethod(code().get("a"), "sortOn", {str("n")}).op(0x17))
             .set("r", code().get("a").push({0}).op(0x4e).getMember("n")),
         "1"},
        {"RETURNINDEXEDARRAY leaves the array",
         code()
             .set("a", array({str("c"), str("a"), str("b")}))
             .set("r", code().callMethod(code().callMethod(code().get("a"), "sort", {num(8)}),
                                         "join", {})),
         "1,2,0"},
        {"splice returns the removed",
         code()
             .set("a", array({num(1), num(2), num(3), num(4)}))
             .set("s", code().callMethod(code().get("a"), "splice", {num(1), num(2), str("x")}))
             .set("r", binary(code().callMethod(code().get("s"), "join", {}),
                              code().callMethod(code().get("a"), "join", {}), 0x47)),
         "2,31,x,4"},
        {"push pop shift unshift",
         code()
             .set("a", array({num(2)}))
             .append(code().callMethod(code().get("a"), "push", {num(3)}).op(0x17))
             .append(code().callMethod(code().get("a"), "unshift", {num(1)}).op(0x17))
             .set("p", code().callMethod(code().get("a"), "pop", {}))
             .set("r",
                  binary(code().get("p"), code().callMethod(code().get("a"), "join", {}), 0x47)),
         "31,2"},
        {"concat and reverse",
         code()
             .set("a",
                  code().callMethod(array({num(1)}), "concat", {array({num(2), num(3)}), num(4)}))
             .set("r",
                  code().callMethod(code().callMethod(code().get("a"), "reverse", {}), "join", {})),
         "4,3,2,1"},
        {"length cuts",
         code()
             .set("a", array({num(1), num(2), num(3)}))
             .setMember(code().get("a"), "length", num(1))
             .set("r", code().callMethod(code().get("a"), "toString", {})),
         "1"},
        {"new Array(3) has length 3", r(code().newObject("Array", {num(3)}).getMember("length")),
         "3"},
    });
}

TEST(Avm1, ObjectsPrototypesAndClasses) {
    // function A() { this.x = 5 }  A.prototype.get = function () { return this.x * 2 }
    Asm classA =
        code()
            .set("A", fn({}, code().setMember(code().get("this"), "x", num(5))))
            .setMember(code().get("A").getMember("prototype"), "get",
                       fn({}, ret(binary(code().get("this").getMember("x"), num(2), 0x0c))));
    // B extends A; B's constructor calls super(), its get() calls super.get() + 1.
    Asm classB =
        code()
            .append(classA)
            .set("B", fn({}, code()
                                 .append(code().callMethod(code().get("super"), "", {}).op(0x17))
                                 .setMember(code().get("this"), "y", num(1))))
            .append(code().get("B").get("A").op(0x69))
            .setMember(code().get("B").getMember("prototype"), "get",
                       fn({}, ret(binary(code().callMethod(code().get("super"), "get", {}),
                                         code().get("this").getMember("y"), 0x47))));
    Asm getter =
        code()
            .set("o", object({}))
            .append(code()
                        .callMethod(
                            code().get("o"), "addProperty",
                            {str("v"), fn({}, ret(num(42))),
                             fn({"x"}, code().setMember(code().get("this"), "w", code().get("x")))})
                        .op(0x17))
            .setMember(code().get("o"), "v", num(7))
            .set("r", binary(code().get("o").getMember("v"), code().get("o").getMember("w"), 0x47));
    Asm watched =
        code()
            .set("o", object({}))
            .append(code()
                        .callMethod(code().get("o"), "watch",
                                    {str("p"), fn({"n", "old", "v"},
                                                  ret(binary(code().get("v"), num(2), 0x0c)))})
                        .op(0x17))
            .setMember(code().get("o"), "p", num(5))
            .set("r", code().get("o").getMember("p"));
    Asm keys = code()
                   .set("o", object({{"a", num(1)}, {"b", num(2)}, {"c", num(3)}}))
                   .set("r", num(0))
                   .get("o")
                   .op(0x55)
                   .label("loop")
                   .storeRegister(0)
                   .push({Asm::Null{}})
                   .op(0x49)
                   .ifTrue("end")
                   .set("r", binary(code().get("r"), num(1), 0x47))
                   .jump("loop")
                   .label("end");
    runTable({
        {"init object member", r(object({{"a", num(1)}, {"b", num(2)}}).getMember("b")), "2"},
        {"prototype method",
         code().append(classA).set("r", code().callMethod(code().newObject("A"), "get", {})), "10"},
        {"instanceof", code().append(classA).set("r", code().newObject("A").get("A").op(0x54)),
         "true"},
        {"__proto__ is the prototype",
         code().append(classA).set("r", binary(code().newObject("A").getMember("__proto__"),
                                               code().get("A").getMember("prototype"), 0x66)),
         "true"},
        {"extends and super",
         code().append(classB).set("r", code().callMethod(code().newObject("B"), "get", {})), "11"},
        {"subclass instance is an instance of the base",
         code().append(classB).set("r", code().newObject("B").get("A").op(0x54)), "true"},
        {"implements",
         code()
             .append(classA)
             .set("I", fn({}, code()))
             .append(code().get("I").push({1}).get("A").op(0x2c))
             .set("r", code().newObject("A").get("I").op(0x54)),
         "true"},
        {"addProperty getter and setter", getter, "49"},
        {"watch changes what is set", watched, "10"},
        {"for..in visits every property", keys, "3"},
        {"hasOwnProperty",
         r(code().callMethod(object({{"a", num(1)}}), "hasOwnProperty", {str("a")})), "true"},
        {"delete",
         code()
             .set("o", object({{"a", num(1)}}))
             .append(code().get("o").push({"a"}).op(0x3a).op(0x17))
             .set("r", code().get("o").getMember("a").op(0x44)),
         "undefined"},
    });
}

TEST(Avm1, FunctionsClosuresRegistersExceptionsAndWith) {
    // function make() { var n = 0; return function () { n++; return n } }
    Asm counter = code()
                      .function("make", {},
                                code().push({"n", 0}).op(0x3c).append(
                                    ret(fn({}, code()
                                                   .set("n", binary(code().get("n"), num(1), 0x47))
                                                   .append(ret(code().get("n")))))))
                      .set("c", code().call("make"))
                      .append(code().call("c").op(0x17))
                      .set("r", code().call("c"));
    // function2 f(a in r1, b in r2) with `this` preloaded into r3... flags: preload this.
    Asm registers = code()
                        .function2("f", {{2, "a"}, {3, "b"}}, 4, 0x0001,
                                   ret(binary(code().push({Asm::Reg{2}, Asm::Reg{3}}).op(0x0c),
                                              code().push({Asm::Reg{1}}).getMember("k"), 0x47)))
                        .set("o", object({{"k", num(100)}}))
                        .setMember(code().get("o"), "f", code().get("f"))
                        .set("r", code().callMethod(code().get("o"), "f", {num(3), num(4)}));
    Asm handler = code().set("r", code().get("e"));
    Asm finally = code().set("r", binary(code().get("r"), str("+finally"), 0x47));
    Asm caught = code().tryBlock(code().append(str("boom")).op(0x2a), "e", &handler, &finally);
    Asm thrower = code().function("boom", {}, code().append(str("deep")).op(0x2a));
    Asm throughCalls =
        code().append(thrower).tryBlock(code().call("boom").op(0x17), "e", &handler, nullptr);
    Asm withBlock = code()
                        .set("o", object({{"a", num(7)}}))
                        .with(code().get("o"), code().set("r", code().get("a")));
    Asm apply =
        code()
            .set("f",
                 fn({"x", "y"}, ret(binary(code().get("this").getMember("k"),
                                           binary(code().get("x"), code().get("y"), 0x0c), 0x47))))
            .set("r", code().callMethod(code().get("f"), "apply",
                                        {object({{"k", num(1)}}), array({num(2), num(5)})}));
    Asm pooled = code().pool({"r", "pooled"}).push({Asm::Const{0}, Asm::Const{1}}).op(0x1d);
    Asm loop = code()
                   .set("i", num(0))
                   .set("r", num(0))
                   .label("top")
                   .set("r", binary(code().get("r"), code().get("i"), 0x47))
                   .set("i", binary(code().get("i"), num(1), 0x47))
                   .append(binary(code().get("i"), num(10), 0x48))
                   .ifTrue("top");
    runTable({
        {"closure keeps its variable", counter, "2"},
        {"function2 registers and preloaded this", registers, "112"},
        {"catch then finally", caught, "boom+finally"},
        {"throw through a call", throughCalls, "deep"},
        {"with puts an object in scope", withBlock, "7"},
        {"Function.apply", apply, "11"},
        {"constant pool", pooled, "pooled"},
        {"a loop of jumps", loop, "45"},
        {"arguments.length",
         code()
             .function("f", {}, ret(code().get("arguments").getMember("length")))
             .set("r", code().call("f", {num(1), num(2), num(3)})),
         "3"},
    });
}

// A 100 x 100 stage with a sprite "box" (a red 10 x 10 square) at the top left.
swftest::SwfWriter stageWithBox(int version = 8) {
    swftest::SwfWriter w(version, swftest::pxRect(0, 0, 100, 100), 10);
    w.setBackground({255, 255, 255, 255});
    w.defineRect(1, swftest::pxRect(0, 0, 10, 10), {255, 0, 0, 255});
    swftest::TagList s;
    s.place2(Place::at(1, 1));
    s.showFrame();
    s.end();
    w.defineSprite(2, s);
    Place box = Place::at(1, 2);
    box.name = "box";
    w.place2(box);
    return w;
}

TEST(Avm1, ClipPropertiesMoveAShape) {
    auto w = stageWithBox();
    w.doAction(code()
                   .setMember(code().get("box"), "_x", num(50))
                   .setMember(code().get("box"), "_yscale", num(300))
                   .set("r", binary(code().get("box").getMember("_height"),
                                    code().get("box").getMember("_name"), 0x47))
                   .bytes());
    w.showFrame();
    w.end();
    Playing p(w.finish());
    QImage img = p.render(100, 100);
    EXPECT_PIXEL(img, 5, 5, QColor(Qt::white));
    EXPECT_PIXEL(img, 55, 25, QColor(Qt::red));
    EXPECT_EQ(p.player.scriptVariable("r").value_or(""), "30box");
}

TEST(Avm1, DrawingMethodsPaint) {
    swftest::SwfWriter w(8, swftest::pxRect(0, 0, 100, 100), 10);
    w.setBackground({255, 255, 255, 255});
    w.doAction(
        code()
            .append(code()
                        .callMethod(code().get("this"), "createEmptyMovieClip", {str("d"), num(1)})
                        .op(0x17))
            .append(code().callMethod(code().get("d"), "beginFill", {num(0x0000ff)}).op(0x17))
            .append(code().callMethod(code().get("d"), "moveTo", {num(10), num(10)}).op(0x17))
            .append(code().callMethod(code().get("d"), "lineTo", {num(60), num(10)}).op(0x17))
            .append(code().callMethod(code().get("d"), "lineTo", {num(60), num(60)}).op(0x17))
            .append(code().callMethod(code().get("d"), "lineTo", {num(10), num(60)}).op(0x17))
            .append(code().callMethod(code().get("d"), "endFill", {}).op(0x17))
            .append(
                code().callMethod(code().get("d"), "lineStyle", {num(4), num(0x00ff00)}).op(0x17))
            .append(code().callMethod(code().get("d"), "moveTo", {num(80), num(10)}).op(0x17))
            .append(code().callMethod(code().get("d"), "lineTo", {num(80), num(90)}).op(0x17))
            .setMember(code().get("d"), "_x", num(5))
            .bytes());
    w.showFrame();
    w.showFrame();
    w.end();
    Playing p(w.finish());
    p.player.play();
    p.frames(1);
    QImage img = p.render(100, 100);
    EXPECT_PIXEL(img, 40, 40, QColor(Qt::blue));
    EXPECT_PIXEL(img, 12, 40, QColor(Qt::white));  // moved right by 5 px
    EXPECT_PIXEL(img, 85, 50, QColor(Qt::green));
    EXPECT_PIXEL(img, 75, 50, QColor(Qt::white));
}

TEST(Avm1, AttachDuplicateRemoveAndDepths) {
    auto w = stageWithBox();
    swftest::BitWriter exports;
    exports.u16(1);
    exports.u16(2);
    exports.string("square");
    w.tag(56, exports.data());
    Asm a =
        code()
            .append(code()
                        .callMethod(code().get("this"), "attachMovie",
                                    {str("square"), str("a"), num(5)})
                        .op(0x17))
            .append(code()
                        .callMethod(code().get("a"), "duplicateMovieClip", {str("b"), num(7)})
                        .op(0x17))
            .setMember(code().get("b"), "_x", num(60))
            .set("depths",
                 binary(binary(str(""), code().callMethod(code().get("b"), "getDepth", {}), 0x47),
                        code().callMethod(code().get("this"), "getNextHighestDepth", {}), 0x47))
            .append(code().callMethod(code().get("a"), "swapDepths", {num(9)}).op(0x17))
            .set("swapped", code().callMethod(code().get("a"), "getDepth", {}))
            .append(code().callMethod(code().get("a"), "removeMovieClip", {}).op(0x17))
            .set("gone", code().get("a").op(0x44))
            .append(code().callMethod(code().get("box"), "removeMovieClip", {}).op(0x17))
            .set("kept", code().get("box").op(0x44));
    w.doAction(a.bytes());
    w.showFrame();
    w.end();
    Playing p(w.finish());
    EXPECT_EQ(p.player.scriptVariable("depths").value_or(""), "78");
    EXPECT_EQ(p.player.scriptVariable("swapped").value_or(""), "9");
    EXPECT_EQ(p.player.scriptVariable("gone").value_or(""), "undefined");
    EXPECT_EQ(p.player.scriptVariable("kept").value_or(""), "movieclip");  // frames own it
    QImage img = p.render(100, 100);
    EXPECT_PIXEL(img, 65, 5, QColor(Qt::red));
    EXPECT_TRUE(p.reports.lines->empty()) << p.reports.all();
}

TEST(Avm1, IntervalsRunOnTheMovieClock) {
    Asm a = code()
                .set("n", num(0))
                .set("id", code().call("setInterval",
                                       {fn({}, code().set("_root.n", binary(code().get("_root.n"),
                                                                            num(1), 0x47))),
                                        num(250)}))
                .call("setTimeout", {fn({}, code().set("_root.once", str("yes"))), num(120)})
                .op(0x17);
    swftest::SwfWriter w = movieWith(a, 8);
    Playing p(w.finish());
    p.player.play();
    p.frames(8);  // 800 ms
    EXPECT_EQ(p.player.scriptVariable("n").value_or(""), "3");
    EXPECT_EQ(p.player.scriptVariable("once").value_or(""), "yes");
    auto idText = p.player.scriptVariable("id").value_or("0");
    EXPECT_NE(idText, "0");
}

// As AS2 compilers emit a class: a DoInitAction on the exported symbol defines it in
// _global and registers it; instances placed on the stage are constructed before the
// frame's own actions see them.
TEST(Avm1, ClassesRegisteredForSymbols) {
    swftest::SwfWriter w(8, swftest::pxRect(0, 0, 100, 100), 10);
    swftest::TagList s;
    s.showFrame();
    s.end();
    w.defineSprite(2, s);
    swftest::BitWriter exports;
    exports.u16(1);
    exports.u16(2);
    exports.string("Widget");
    w.tag(56, exports.data());
    Asm init =
        code()
            .setMember(code().get("_global"), "Widget",
                       fn({}, code().setMember(code().get("this"), "made", str("yes"))))
            .setMember(code().get("_global").getMember("Widget").getMember("prototype"), "hello",
                       fn({}, ret(str("-hi"))))
            .append(code()
                        .callMethod(code().get("Object"), "registerClass",
                                    {str("Widget"), code().get("_global").getMember("Widget")})
                        .op(0x17));
    swftest::BitWriter body;
    body.u16(2);
    body.bytes(init.bytes());
    body.u8(0);
    w.tag(59, body.data());
    Place inst = Place::at(1, 2);
    inst.name = "w";
    w.place2(inst);
    w.doAction(code()
                   .set("r", binary(code().get("w").getMember("made"),
                                    code().callMethod(code().get("w"), "hello", {}), 0x47))
                   .bytes());
    w.showFrame();
    w.end();
    Playing p(w.finish());
    EXPECT_EQ(p.player.scriptVariable("r").value_or(""), "yes-hi");
    EXPECT_TRUE(p.reports.lines->empty()) << p.reports.all();
}

// PlaceObject2 of sprite `id` at `depth` with clip actions: (event flags, actions) pairs.
Bytes placeWithEvents(uint16_t depth, uint16_t id,
                      const std::vector<std::pair<uint32_t, Asm>>& events) {
    swftest::BitWriter b;
    b.u8(0x02 | 0x80);
    b.u16(depth);
    b.u16(id);
    b.u16(0);
    uint32_t all = 0;
    for (auto& [e, a] : events) all |= e;
    b.u32(all);
    for (auto& [e, a] : events) {
        Bytes code = a.bytes();
        code.push_back(0);
        b.u32(e);
        b.u32(static_cast<uint32_t>(code.size()));
        b.bytes(code);
    }
    b.u32(0);
    return b.take();
}

TEST(Avm1, ClipEventsAndEnterFrameHandlers) {
    swftest::SwfWriter w(8, swftest::pxRect(0, 0, 100, 100), 10);
    swftest::TagList s;
    s.showFrame();
    s.end();
    w.defineSprite(2, s);
    w.doAction(
        code()
            .set("frames", num(0))
            .set("entered", num(0))
            .setMember(code().get("this"), "onEnterFrame",
                       fn({}, code().set("entered", binary(code().get("entered"), num(1), 0x47))))
            .bytes());
    w.tag(26,
          placeWithEvents(
              1, 2,
              {{swf::kEventLoad, code().set("_root.loaded", str("yes"))},
               {swf::kEventEnterFrame,
                code().set("_root.frames", binary(code().get("_root.frames"), num(1), 0x47))}}));
    w.showFrame();
    w.doAction(code().op(0x07).bytes());
    w.showFrame();
    w.end();
    Playing p(w.finish());
    p.player.play();
    p.frames(3);
    EXPECT_EQ(p.player.scriptVariable("loaded").value_or(""), "yes");
    EXPECT_EQ(p.player.scriptVariable("frames").value_or(""), "3");
    EXPECT_EQ(p.player.scriptVariable("entered").value_or(""), "3");
}

TEST(Avm1, TargetPathsAndTellTarget) {
    auto w = stageWithBox(6);
    Asm a = code()
                .setMember(code().get("box"), "v", num(4))
                .set("slash", code().get("/box:v"))
                .set("dots", code().get("_root.box.v"))
                .set("target", code().get("box").getMember("_target"))
                .record(0x8b, {'b', 'o', 'x', 0})
                .set("inside", code().get("v"))
                .op(0x07)
                .record(0x8b, {0})
                .set("path", code().get("box").op(0x45));
    w.doAction(a.bytes());
    w.showFrame();
    w.end();
    Playing p(w.finish());
    EXPECT_EQ(p.player.scriptVariable("slash").value_or(""), "4");
    EXPECT_EQ(p.player.scriptVariable("dots").value_or(""), "4");
    EXPECT_EQ(p.player.scriptVariable("target").value_or(""), "/box");
    EXPECT_EQ(p.player.scriptVariable("_root.box.inside").value_or(""), "4");
    EXPECT_EQ(p.player.scriptVariable("path").value_or(""), "_level0.box");
    EXPECT_EQ(p.player.scriptVariable("inside").value_or("none"), "none");
}

// Untrusted scripts: a loop for ever, unbounded recursion and a string that doubles are each
// cut off and reported once; the movie plays on.
TEST(Avm1, RunawayScriptsAreCutOffOnce) {
    struct Runaway {
        const char* name;
        Asm actions;
        const char* report;
    };
    Runaway cases[] = {
        {"endless loop", code().label("l").jump("l"), "cut off"},
        {"endless recursion", code().function("f", {}, code().call("f")).call("f"), "deeper"},
        {"doubling string",
         code()
             .set("s", str("xx"))
             .label("l")
             .set("s", binary(code().get("s"), code().get("s"), 0x47))
             .jump("l"),
         "MiB"},
    };
    for (const Runaway& c : cases) {
        SCOPED_TRACE(c.name);
        swftest::SwfWriter w(8, swftest::pxRect(0, 0, 100, 100), 10);
        w.doAction(code().set("before", str("ran")).bytes());
        w.showFrame();
        w.doAction(c.actions.bytes());
        w.showFrame();
        w.doAction(code().set("after", str("ran")).bytes());
        w.showFrame();
        w.showFrame();
        w.end();
        Playing p(w.finish());
        p.player.play();
        p.frames(4);
        EXPECT_EQ(p.reports.lines->size(), 1u) << p.reports.all();
        EXPECT_TRUE(p.reports.has(c.report)) << p.reports.all();
        EXPECT_EQ(p.player.scriptVariable("after").value_or(""), "ran");
        EXPECT_TRUE(p.player.playing());
    }
}

TEST(Avm1, RefusedActionsAreReportedOnce) {
    Asm a = code()
                .record(0x83, {'h', 't', 't', 'p', ':', '/', '/', 'x', 0, 0})
                .record(0x83, {'h', 't', 't', 'p', ':', '/', '/', 'y', 0, 0})
                .append(code().newObject("XML").op(0x17))
                .set("r", str("done"));
    Playing p(movieWith(a, 8).finish());
    EXPECT_EQ(p.player.scriptVariable("r").value_or(""), "done");
    EXPECT_EQ(p.reports.lines->size(), 2u) << p.reports.all();
    EXPECT_TRUE(p.reports.has("opens nothing from outside"));
    EXPECT_TRUE(p.reports.has("XML"));
}

}  // namespace
