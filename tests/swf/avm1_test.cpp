// The script machine: small programs built with the action assembler, their results read
// back through the movie's variables.
#include "tests/swf/avm1_fixture.h"

using namespace avm1test;

namespace {

// Each row plays in a movie of its own, so no variable carries over from the row before. A fourth
// value in a row is the movie's version, 8 when left out; an expression listed under two versions
// pins a rule that changed between them. Operands are pushed left first, so -7 modulo 3 divides -7
// and gives -1, keeping the dividend's sign.
TEST(Avm1, ArithmeticAndConversionsByVersion) {
    // The program never sets this variable, so reading it gives undefined. Adding it to a string
    // forces the conversion to text, which is what the version 6 and 7 rows tell apart.
    Asm undefinedText = r(binary(str(""), code().get("nothing"), 0x47));
    // Writes one spelling and reads another. The typeof operator (0x44) turns both outcomes into a
    // definite word: "number" when the two names meet in one variable, "undefined" when they stay
    // apart.
    Asm caseOfNames = code().set("Abc", num(1)).set("r", code().get("abc").op(0x44));
    // The bitwise rows work on 32-bit integers: -1 is all ones, so shifting it right by 28 without
    // sign leaves four ones, 15, while 1 shifted left by 31 lands on the sign bit. 5.9 is cut to 5
    // before the and, and 5 & 3 is 1. Opcode 0x47 joins when an operand is text, whereas 0x0a
    // converts both to numbers, hence "12" against "3".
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
    // Builds r = s.m(args) for a string literal, so the method is looked up on a primitive string
    // and not on a String object made by the script.
    auto on = [](const char* s, const char* m, std::initializer_list<Asm> args = {}) {
        return r(code().callMethod(str(s), m, args));
    };
    // Negative positions count from the end: substr(-3, 2) on six characters starts at index 3 and
    // takes "de". substring(4, 1) reorders its bounds to 1 and 4, giving "bcd". The two multibyte
    // rows fail if positions are counted in bytes: the first text is two characters of two UTF-8
    // bytes, and the second holds five characters in six bytes.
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
    // The value returned by sort is dropped with 0x17 and the joined text is taken from the
    // variable afterwards, so these rows pass only if sort reorders the array in place. Calling
    // join without arguments separates the items with commas.
    auto sorted = [](std::initializer_list<Asm> items, std::initializer_list<Asm> args) {
        return code()
            .set("a", array(items))
            .append(code().callMethod(code().get("a"), "sort", args).op(0x17))
            .set("r", code().callMethod(code().get("a"), "join", {}));
    };
    // Returns y - x, the reverse of the usual order. For x = 1 and y = 3 it gives 2, a positive
    // result, which places 3 before 1.
    Asm descendingFn = fn({"x", "y"}, ret(binary(code().get("y"), code().get("x"), 0x0b)));
    // The fields start as 3, 1, 2, so the first record's n becomes 1 only once sortOn has moved
    // the records; without sorting, the row would read 3.
    Asm records = code().set(
        "a", array({object({{"n", num(3)}}), object({{"n", num(1)}}), object({{"n", num(2)}})}));
    // Sort options are bits that add up: 18 is NUMERIC (16) plus DESCENDING (2). With 8 the call
    // returns positions: in c, a, b the sorted order a, b, c sits at 1, 2, 0. Rows that check two
    // values join them into one text, so splice's "2,3" followed by the remaining "1,x,4" reads
    // "2,31,x,4". In the row whose comparison sets the length to 0, the final 3 shows that the
    // sorted items are written back.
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
        {"a comparison that empties the array sorts what was there",
         code()
             .set("a", array({num(2), num(1), num(3)}))
             .append(
                 code()
                     .callMethod(code().get("a"), "sort",
                                 {fn({"x", "y"}, code()
                                                     .setMember(code().get("a"), "length", num(0))
                                                     .append(ret(num(-1))))})
                     .op(0x17))
             .set("r", code().get("a").getMember("length")),
         "3"},
        {"new Array(3) has length 3", r(code().newObject("Array", {num(3)}).getMember("length")),
         "3"},
    });
}

// An A holds x = 5, so its get returns 10. B's constructor has to call super() for x to exist on
// the new object, and super.get() must run with that same object as this: 10 plus y = 1 makes 11.
// Extends (0x69) gives B a new prototype object, so it has to run before get is stored there; the
// other way round, B's get would be lost.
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
    // Assigning 7 to v must run the setter, which stores it in w, and reading v must run the
    // getter, which returns 42. The sum 49 needs both; a plain assignment over the property would
    // leave v at 7 and w undefined.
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
    // The callback receives the property's name, its old value and the new one, and what it
    // returns is what gets stored: setting 5 stores 10.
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
    // Enumerate2 (0x55) pushes a null and then the property names above it, so the null marks the
    // end. Storing to a register leaves the name on the stack, and the comparison with null then
    // consumes it, so each round takes exactly one entry. The result is a count, which keeps the
    // row independent of the order of the names.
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

// In the counter, n is a local of make (0x3c defines it), and make has already returned when c
// runs. The inner function's assignment must therefore reach the kept scope and not create a new
// variable. The first call's result is dropped, and the second gives 2.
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
    // Copies the caught value into r. Both try blocks below share this body.
    Asm handler = code().set("r", code().get("e"));
    // Appends to r instead of replacing it, so the text proves the order: had this run before the
    // handler, the handler's assignment would have wiped the suffix.
    Asm finally = code().set("r", binary(code().get("r"), str("+finally"), 0x47));
    Asm caught = code().tryBlock(code().append(str("boom")).op(0x2a), "e", &handler, &finally);
    Asm thrower = code().function("boom", {}, code().append(str("deep")).op(0x2a));
    // The exception starts inside boom and has to unwind that call before the caller's handler
    // sees "deep". The null pointer means this try block has no finally part. The drop after the
    // call is for a normal return and is skipped when boom throws.
    Asm throughCalls =
        code().append(thrower).tryBlock(code().call("boom").op(0x17), "e", &handler, nullptr);
    // The movie has no variable a, so the read succeeds only through o. The object has no member
    // r, so the assignment falls through to the movie, where the test reads it.
    Asm withBlock = code()
                        .set("o", object({{"a", num(7)}}))
                        .with(code().get("o"), code().set("r", code().get("a")));
    // The first argument of apply becomes this and the array is spread over the parameters: k = 1,
    // x = 2, y = 5, so 1 + 2 * 5 is 11.
    Asm apply =
        code()
            .set("f",
                 fn({"x", "y"}, ret(binary(code().get("this").getMember("k"),
                                           binary(code().get("x"), code().get("y"), 0x0c), 0x47))))
            .set("r", code().callMethod(code().get("f"), "apply",
                                        {object({{"k", num(1)}}), array({num(2), num(5)})}));
    // Uses a bare SetVariable (0x1d), which takes the value and then the name beneath it, so that
    // both strings come out of the pool by index.
    Asm pooled = code().pool({"r", "pooled"}).push({Asm::Const{0}, Asm::Const{1}}).op(0x1d);
    // The test sits at the bottom, so the body runs before the first comparison. r takes i before
    // i grows, adding 0 to 9, and the jump back stops once i is 10: 45.
    Asm loop = code()
                   .set("i", num(0))
                   .set("r", num(0))
                   .label("top")
                   .set("r", binary(code().get("r"), code().get("i"), 0x47))
                   .set("i", binary(code().get("i"), num(1), 0x47))
                   .append(binary(code().get("i"), num(10), 0x48))
                   .ifTrue("top");
    // In the function2 row, the preloaded this takes register 1 and the parameters are placed in 2
    // and 3, which is why four registers are asked for (0 to 3). The call gives 3 * 4 + 100 = 112.
    // The arguments.length row declares no parameters, so its 3 counts the values passed.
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

}  // namespace
