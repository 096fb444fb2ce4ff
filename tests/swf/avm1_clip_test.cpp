// The script machine and the display list: clips moved, drawn, attached and removed by
// scripts, their events, text fields, intervals and the frame order, read back through the
// movie's variables or its pixels.
#include "tests/swf/avm1_fixture.h"

using namespace avm1test;
using enginetest::near;

namespace {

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

// A root of two frames with a sprite of two frames: in the first frame the root's actions run
// before the new clip's; afterwards the clip that was already there runs before the root.
TEST(Avm1, FrameActionsRunParentFirstThenExistingClipsFirst) {
    auto append = [](const char* what) {
        return code().set("_root.log", binary(code().get("_root.log"), str(what), 0x47)).bytes();
    };
    swftest::SwfWriter w(8, swftest::pxRect(0, 0, 100, 100), 10);
    swftest::TagList s;
    s.doAction(append("k0"));
    s.showFrame();
    s.doAction(append("k1"));
    s.showFrame();
    s.end();
    w.defineSprite(2, s);
    w.place2(Place::at(1, 2));
    w.doAction(code().set("log", str("R0")).bytes());
    w.showFrame();
    w.doAction(append("R1"));
    w.doAction(code().op(0x07).bytes());
    w.showFrame();
    w.end();
    Playing p(w.finish());
    p.player.play();
    p.frames(1);
    EXPECT_EQ(p.player.scriptVariable("log").value_or(""), "R0k0k1R1");
}

TEST(Avm1, TransformMatrixAndColourOfAClip) {
    auto w = stageWithBox();
    Asm matrixCtor = code().get("flash").getMember("geom").getMember("Matrix");
    Asm makeMatrix =
        code().push({40, 30, 1, 0, 0, 1, 6}).append(matrixCtor).push({Asm::Undefined{}}).op(0x53);
    w.doAction(code()
                   .setMember(code().get("box").getMember("transform"), "matrix", makeMatrix)
                   .set("x", code().get("box").getMember("_x"))
                   .setMember(code().get("box"), "_alpha", num(50))
                   .set("a", code()
                                 .get("box")
                                 .getMember("transform")
                                 .getMember("colorTransform")
                                 .getMember("alphaMultiplier"))
                   .bytes());
    w.showFrame();
    w.end();
    Playing p(w.finish());
    EXPECT_EQ(p.player.scriptVariable("x").value_or(""), "30");
    EXPECT_EQ(p.player.scriptVariable("a").value_or(""), "0.5");
    QImage img = p.render(100, 100);
    EXPECT_TRUE(enginetest::near(img.pixelColor(35, 45), QColor(255, 128, 128), 20))
        << img.pixelColor(35, 45).name().toStdString();
}

// A one-frame movie stands still unless its scripts want frames: an interval that is set, a
// clip handling enterFrame. The player's clock sleeps otherwise.
TEST(Avm1, ScriptsWantFramesWhileTheyHandleThem) {
    auto oneFrame = [](const Asm& script) {
        swftest::SwfWriter w(8, swftest::pxRect(0, 0, 10, 10), 10);
        w.doAction(script.bytes());
        w.showFrame();
        w.end();
        return w.finish();
    };
    Asm clearSelf = code().call("clearInterval", {code().get("_root.id")}).op(0x17);
    struct Want {
        const char* name;
        Asm script;
        bool before, after;  // wants frames at the start, and after 300 ms
    } cases[] = {
        {"no script", code(), false, false},
        {"an interval that clears itself",
         code().set("id", code().call("setInterval", {fn({}, clearSelf), num(100)})), true, false},
        {"onEnterFrame", code().setMember(code().get("this"), "onEnterFrame", fn({}, code())), true,
         true},
    };
    for (Want& c : cases) {
        SCOPED_TRACE(c.name);
        Playing p(oneFrame(c.script));
        p.player.play();
        EXPECT_EQ(p.player.nextFrameInMs() >= 0, c.before);
        p.frames(3);
        EXPECT_EQ(p.player.nextFrameInMs() >= 0, c.after);
    }
}

// Text fields: one set by its instance name, one showing a variable the script sets, one
// whose variable does not exist yet and so takes the field's own text.
TEST(Avm1, TextFieldsAndVariableBinding) {
    swftest::SwfWriter w(8, swftest::pxRect(0, 0, 200, 100), 10);
    w.defineDeviceFont(1, "_sans");
    w.defineEditText(2, swftest::pxRect(0, 0, 100, 20), "old", 1, 240, {0, 0, 0, 255});
    w.defineEditText(3, swftest::pxRect(0, 0, 100, 20), "0", 1, 240, {0, 0, 0, 255}, 0, "score");
    w.defineEditText(4, swftest::pxRect(0, 0, 100, 20), "7", 1, 240, {0, 0, 0, 255}, 0,
                     "_root.seven");
    Place label = Place::at(1, 2);
    label.name = "label";
    w.place2(label);
    Place bound = Place::at(2, 3);
    bound.name = "bound";
    w.place2(bound);
    w.place2(Place::at(3, 4));
    w.doAction(code()
                   .setMember(code().get("label"), "text", str("Hi"))
                   .set("score", num(42))
                   .set("kind", code().get("label").op(0x44))
                   .bytes());
    w.showFrame();
    w.doAction(code().op(0x07).bytes());
    w.showFrame();
    w.end();
    Playing p(w.finish());
    p.player.play();
    p.frames(1);
    EXPECT_EQ(p.player.scriptVariable("label.text").value_or(""), "Hi");
    EXPECT_EQ(p.player.scriptVariable("kind").value_or(""), "object");
    EXPECT_EQ(p.player.scriptVariable("bound.text").value_or(""), "42");
    EXPECT_EQ(p.player.scriptVariable("seven").value_or(""), "7");
}

}  // namespace
