// Writes the fuzzers' seed corpus: small movies that reach every part of the engine core
// (each compression, sprites, masks, actions, styles, bitmaps). Usage: fuzz_seeds DIR
#include <cstdio>
#include <string>

#include "tests/swfwriter/actasm.h"
#include "tests/swfwriter/effects.h"
#include "tests/swfwriter/fonts.h"
#include "tests/swfwriter/soundwriter.h"
#include "tests/swfwriter/swfwriter.h"
#include "tests/swfwriter/videowriter.h"

using namespace swftest;

namespace {

void save(const std::string& dir, const std::string& name, const Bytes& b) {
    writeFile(dir + "/" + name, b);
}

SwfWriter everything() {
    SwfWriter w(8, pxRect(0, 0, 64, 48), 12);
    w.setBackground({20, 40, 60, 255});
    std::vector<uint32_t> px(8 * 8);
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = 0xff000000u | static_cast<uint32_t>(i * 0x030507);
    w.defineBitsLossless2(9, 8, 8, px);
    ShapeBuilder s;
    int solid = s.addFill(Fill::solid({255, 0, 0, 255}));
    int grad = s.addFill(Fill::linear(scaleRotate(0.02, 0.02, 0.5, 300, 300),
                                      {{0, {255, 255, 0, 255}}, {255, {0, 0, 255, 128}}}));
    int bmp = s.addFill(Fill::bitmap(9, scaleRotate(20, 20, 0, 0, 0)));
    int line = s.addLine(Line{40, {0, 0, 0, 255}});
    s.rect(pxRect(0, 0, 20, 20), solid, line);
    s.fill1(grad).moveTo(400, 0).lineTo(800, 0).curveTo(900, 200, 800, 400).lineTo(400, 0);
    s.rect(pxRect(40, 20, 16, 16), bmp);
    w.defineShape(3, 1, pxRect(0, 0, 64, 48), s);
    w.defineRect(2, pxRect(0, 0, 30, 30), {0, 255, 0, 255});
    TagList sprite;
    sprite.place2(Place::at(1, 2));
    sprite.showFrame();
    sprite.place2(Place::moveTo(1, scaleRotate(1, 1, 0.4, 100, 100)));
    sprite.doAction(act::stop());
    sprite.showFrame();
    sprite.end();
    w.defineSprite(3, sprite);
    Place mask = Place::at(1, 2);
    mask.clipDepth = 3;
    w.place2(mask);
    w.place2(Place::at(2, 1));
    Place named = Place::at(3, 3, translate(200, 200));
    named.name = "clip";
    named.hasCx = true;
    named.cx.aMul = 128;
    w.place3(named);
    w.frameLabel("start");
    w.showFrame();
    w.doAction(act::join({act::setTarget("clip"), act::play(), act::setTarget(""),
                          act::pushString("start"), act::gotoFrame2(false)}));
    w.remove2(2);
    w.showFrame();
    w.end();
    return w;
}

// Every filter kind, blend modes, a nine-slice sprite, a tinted button and an HTML field.
SwfWriter effects() {
    SwfWriter w(8, pxRect(0, 0, 64, 48), 12);
    w.defineRect(1, pxRect(4, 4, 20, 14), {200, 40, 40, 255});
    w.defineRect(2, pxRect(10, 10, 30, 20), {40, 200, 40, 180});
    filter::Shadow s;
    s.distance = 3;
    s.angle = 0.8;
    s.passes = 2;
    std::array<float, 20> m{};
    m[0] = m[6] = m[12] = m[18] = 1;
    Place3 a;
    a.depth = 1;
    a.charId = 1;
    a.filters = {
        filter::dropShadow(s),
        filter::blur(3, 2, 1),
        filter::glow(s),
        filter::bevel({0, 0, 0, 255}, {255, 255, 255, 255}, s),
        filter::gradient(4, {{0, {0, 0, 0, 0}}, {255, {9, 9, 200, 255}}}, s),
        filter::gradient(7, {{0, {0, 0, 0, 255}}, {128, {0, 0, 0, 0}}, {255, {255, 255, 255, 255}}},
                         s),
        filter::convolution(3, 3, 1, 0, {0, 1, 0, 1, -4, 1, 0, 1, 0}, {0, 0, 0, 0}, false, true),
        filter::colorMatrix(m)};
    place3(w, a);
    TagList sprite;
    sprite.place2(Place::at(1, 2));
    sprite.showFrame();
    sprite.end();
    w.defineSprite(3, sprite);
    defineScalingGrid(w, 3, pxRect(14, 14, 20, 10));
    Place3 b;
    b.depth = 2;
    b.charId = 3;
    b.hasMatrix = true;
    b.matrix = scaleRotate(1.6, 0.7, 0, 0, 0);
    b.blend = 2;
    b.cacheAsBitmap = 1;
    b.background = swf::Rgba{1, 2, 3, 255};
    place3(w, b);
    defineButton1(w, 4, {{1, 1, 1, {}, {}, {}, -1}});
    defineButtonCxform(w, 4, {128, 256, 256, 256, 10, 0, 0, 0});
    defineButton2(w, 5, {{1, 2, 1, {}, {}, {filter::blur(2, 2, 1)}, 14}});
    Place3 c;
    c.depth = 3;
    c.charId = 4;
    c.blend = 3;
    place3(w, c);
    Place3 d;
    d.depth = 4;
    d.charId = 5;
    d.blend = 9;
    place3(w, d);
    w.defineDeviceFont(6, "_sans");
    EditTextSpec e;
    e.id = 7;
    e.bounds = pxRect(0, 24, 64, 24);
    e.text =
        "<p align='center'><font size='9' color='#ff0000'><b>a</b><u>b</u></font></p><li>c</li>"
        "<textformat tabstops='5,10'>d\te</textformat>";
    e.fontId = 6;
    e.html = true;
    e.multiline = true;
    w.tag(37, editTextBody(e));
    w.place2(Place::at(5, 7));
    w.showFrame();
    w.end();
    return w;
}

// Seeds of the script fuzzer: a version byte, then an action block reaching the machine's
// parts (loops, functions, classes, exceptions, arrays, strings, clips, drawing, intervals).
void saveScripts(const std::string& dir) {
    auto fn = [](std::vector<std::string> params, const Asm& body) {
        return code().function("", std::move(params), body);
    };
    auto callOn = [](const char* object, const char* name, std::initializer_list<Asm> args) {
        return code().callMethod(code().get(object), name, args).op(0x17);
    };
    Asm handler = code().set("r", code().get("e"));
    Asm finally = code().set("f", 1);
    std::pair<const char*, Asm> scripts[] = {
        {"loop", code()
                     .set("i", 0)
                     .label("l")
                     .push({"i", "i"})
                     .op(0x1c)
                     .op(0x50)
                     .op(0x1d)
                     .push({"i"})
                     .op(0x1c)
                     .push({50})
                     .op(0x48)
                     .ifTrue("l")},
        {"class",
         code()
             .set("A", fn({"x"},
                          code().push({"this"}).op(0x1c).push({"x"}).push({"x"}).op(0x1c).op(0x4f)))
             .set("B", fn({}, code().callMethod(code().get("super"), "", {val(1)}).op(0x17)))
             .append(code().get("B").get("A").op(0x69))
             .set("o", code().newObject("B"))
             .set("r", code().get("o").get("A").op(0x54))},
        {"exceptions", code().tryBlock(code().push({"boom"}).op(0x2a), "e", &handler, &finally)},
        {"arrays", code()
                       .set("a", code().push({3, 1, 2, 3}).op(0x42))
                       .append(callOn("a", "sort", {val(16)}))
                       .append(callOn("a", "splice", {val(1), val(1), val("x")}))
                       .set("s", code().callMethod(code().get("a"), "join", {val("-")}))},
        {"strings", code()
                        .set("s", code().callMethod(val("Hello, world"), "split", {val(", ")}))
                        .set("t", code().callMethod(val("abc"), "toUpperCase", {}))},
        {"clips", code()
                      .append(callOn("this", "attachMovie", {val("sq"), val("a"), val(3)}))
                      .append(callOn("a", "duplicateMovieClip", {val("b"), val(4)}))
                      .setMember(code().get("b"), "_x", val(20))
                      .append(callOn("b", "swapDepths", {val(9)}))
                      .append(callOn("a", "removeMovieClip", {}))
                      .setMember(code().get("clip"), "_rotation", val(45))},
        {"drawing", code()
                        .append(callOn("this", "createEmptyMovieClip", {val("d"), val(2)}))
                        .append(callOn("d", "beginFill", {val(0x00ff00)}))
                        .append(callOn("d", "lineStyle", {val(2), val(0)}))
                        .append(callOn("d", "moveTo", {val(1), val(1)}))
                        .append(callOn("d", "curveTo", {val(30), val(0), val(40), val(40)}))
                        .append(callOn("d", "endFill", {}))},
        {"intervals", code()
                          .set("n", 0)
                          .call("setInterval", {fn({}, code().set("_root.n", 1)), val(50)})
                          .op(0x17)},
        {"sound", code()
                      .set("s", code().newObject("Sound", {code().get("clip")}))
                      .append(callOn("s", "attachSound", {val("snd")}))
                      .setMember(code().get("s"), "onSoundComplete",
                                 fn({}, code().append(callOn("this", "start", {val(0.05)}))))
                      .append(callOn("s", "start", {val(0.01), val(3)}))
                      .append(callOn("s", "setVolume", {val(150)}))
                      .set("g", code().newObject("Sound"))
                      .append(callOn("g", "setPan", {val(-40)}))
                      .append(callOn("g", "setTransform", {code().get("g").getMember("x")}))
                      .set("d", code().get("s").getMember("position"))
                      .append(callOn("g", "stop", {val("snd")}))},
        {"paths", code()
                      .record(0x8b, {'c', 'l', 'i', 'p', 0})
                      .op(0x07)
                      .record(0x8b, {0})
                      .set("p", code().get("clip").op(0x45))
                      .set("q", code().get("/clip:_x"))},
    };
    for (auto& [name, script] : scripts) {
        Bytes b = {3};  // version 8
        Bytes a = script.bytes();
        b.insert(b.end(), a.begin(), a.end());
        save(dir, std::string(name) + ".act", b);
    }
}

// Sounds in the compressed formats, a stream on the root and in a sprite, and a video.
SwfWriter media() {
    SwfWriter w(8, pxRect(0, 0, 32, 32), 10);
    auto s = sine(440, 9000, 11025, 0.2);
    defineSound(w, 1, {1, 1, true, false}, 2205, encode("adpcm_swf", s, 11025, 1));
    Bytes mp3 = encode("libmp3lame", s, 11025, 1);
    mp3.insert(mp3.begin(), {0, 0});
    defineSound(w, 2, {2, 1, true, false}, 2205, mp3);
    defineSound(w, 3, {6, 1, true, false}, 2205, encode("nellymoser", s, 11025, 1));
    SoundInfoFields info;
    info.loops = 2;
    info.inPoint = 100;
    info.envelope = {{0, 0, 32768}, {4000, 32768, 0}};
    startSound(w, 1, info);
    startSound(w, 2);
    startSound(w, 3);
    std::vector<std::vector<uint32_t>> pics(3, std::vector<uint32_t>(16 * 16, 0x336699));
    auto frames = encodeVideo("flv", 16, 16, pics, 2);
    defineVideoStream(w, 4, 3, 16, 16, 2, true);
    TagList clip;
    soundStreamHead(clip, {3, 0, false, false}, 551);
    soundStreamBlock(clip, pcm8(sine(300, 9000, 5512, 0.1)));
    clip.showFrame();
    clip.end();
    w.defineSprite(5, clip);
    w.place2(Place::at(2, 5));
    soundStreamHead(w, {1, 1, true, false}, 1102);
    for (int f = 0; f < 3; ++f) {
        soundStreamBlock(w, encode("adpcm_swf", sine(500, 9000, 11025, 0.1), 11025, 1));
        if (f < static_cast<int>(frames.size()))
            videoFrame(w, 4, static_cast<uint16_t>(f), frames[size_t(f)]);
        Place p = f == 0 ? Place::at(1, 4) : Place{};
        p.move = f > 0;
        p.ratio = f;
        w.place2(p);
        w.showFrame();
    }
    w.end();
    return w;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: fuzz_seeds DIR [SCRIPTS_DIR]\n");
        return 2;
    }
    if (argc == 3) saveScripts(argv[2]);
    std::string dir = argv[1];
    SwfWriter w = everything();
    save(dir, "everything-fws.swf", w.finish(Compression::None));
    save(dir, "everything-cws.swf", w.finish(Compression::Zlib));
    save(dir, "everything-zws.swf", w.finish(Compression::Lzma));
    save(dir, "media-fws.swf", media().finish(Compression::None));
    SwfWriter scripted(6, pxRect(0, 0, 32, 32), 24);
    scripted.defineRect(1, pxRect(0, 0, 8, 8), {9, 9, 9, 255});
    TagList clip;
    clip.place2(Place::at(1, 1));
    clip.doAction(
        act::join({act::callClipMethod("_parent", "gotoAndPlay", {act::pushString("two")}),
                   act::callClipMethod("this", "gotoAndStop", {act::pushNumber(2)})}));
    clip.showFrame();
    clip.showFrame();
    clip.end();
    scripted.defineSprite(2, clip);
    Place named = Place::at(1, 2);
    named.name = "mc";
    scripted.place2(named);
    scripted.showFrame();
    scripted.frameLabel("two");
    scripted.doAction(
        act::join({act::callClipMethod("mc", "play"), act::pushString("_currentframe"),
                   act::getVariable(), act::pushNumber(1), act::add2(), act::gotoFrame2(true)}));
    scripted.showFrame();
    scripted.end();
    save(dir, "scripted-fws.swf", scripted.finish(Compression::None));
    SwfWriter tiny(6, pxRect(0, 0, 10, 10), 1);
    tiny.defineRect(1, pxRect(0, 0, 5, 5), {1, 2, 3, 255});
    tiny.place1(1, 1, translate(0, 0));
    tiny.showFrame();
    tiny.remove1(1, 1);
    tiny.showFrame();
    tiny.end();
    save(dir, "tiny-fws.swf", tiny.finish(Compression::None));
    save(dir, "effects-fws.swf", effects().finish(Compression::None));
    // Shapes at the bound of edges, outlined, placed many times and used as a mask: mutations
    // of their counts and placements reach the bounds of shapes, movies and frames.
    SwfWriter many(8, pxRect(0, 0, 100, 100), 12);
    ShapeBuilder zig;
    zig.moveTo(0, 0).fill1(zig.addFill(Fill::solid({0, 0, 255, 255})));
    zig.line(zig.addLine(Line{40, {0, 0, 0, 255}}));
    for (int i = 1; i <= 65536; ++i) zig.curveTo(1000, i % 2000, i % 2 ? 2000 : 0, i % 2000);
    many.defineShape(3, 1, pxRect(0, 0, 100, 100), zig);
    Place mask = Place::at(1, 1);
    mask.clipDepth = 3;
    many.place2(mask);
    for (uint16_t d = 2; d < 40; ++d) many.place2(Place::at(d, 1));
    many.showFrame();
    many.end();
    save(dir, "many-edges-cws.swf", many.finish(Compression::Zlib));
    return 0;
}
