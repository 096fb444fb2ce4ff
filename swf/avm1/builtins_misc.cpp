// Color, the geometry classes, Stage, and the classes that stay inert or are refused.
#include <cmath>

#include "swf/avm1/builtins.h"
#include "swf/avm1/clip.h"
#include "swf/clock.h"

namespace swf::avm1 {
namespace {

// ---- Color: a clip's colour transform.

Timeline* colorTarget(Vm& vm, CallArgs& c) {
    Object* o = c.self.object();
    Value target = o ? vm.get(o, "__target") : Value();
    return timelineOf(target.object());
}

Value colorCtor(Vm& vm, CallArgs& c) {
    Object* o = c.self.object();
    if (!o) return Value();
    Value target = c.arg(0);
    if (!target.isObject()) {
        auto t = vm.clipOf(target, vm.root());
        target = t ? Value::object(vm.clipObject(*t)) : Value();
    }
    vm.putHidden(o, "__target", target);
    return c.self;
}

void editCx(Timeline& t, const std::function<void(ColorTransform&)>& edit) {
    if (auto p = t.parent()) p->editPlacement(t.depth(), [&](Placement& pl) { edit(pl.cx); });
}

Value setRGB(Vm& vm, CallArgs& c) {
    Timeline* t = colorTarget(vm, c);
    if (!t) return Value();
    uint32_t rgb = toUint32(vm.toNumber(c.arg(0)));
    editCx(*t, [rgb](ColorTransform& cx) {
        cx.rMul = cx.gMul = cx.bMul = 0;
        cx.rAdd = static_cast<int16_t>((rgb >> 16) & 255);
        cx.gAdd = static_cast<int16_t>((rgb >> 8) & 255);
        cx.bAdd = static_cast<int16_t>(rgb & 255);
    });
    return Value();
}

Value getRGB(Vm& vm, CallArgs& c) {
    Timeline* t = colorTarget(vm, c);
    const Placement* p = t ? t->placement() : nullptr;
    if (!p) return Value::number(0);
    return Value::number((p->cx.rAdd << 16) | (p->cx.gAdd << 8) | p->cx.bAdd);
}

Value setTransform(Vm& vm, CallArgs& c) {
    Timeline* t = colorTarget(vm, c);
    Object* o = c.arg(0).object();
    if (!t || !o) return Value();
    auto part = [&](const char* k, int16_t& out, double scale) {
        Value v;
        if (!vm.getMember(o, k, v)) return;
        double d = vm.toNumber(v);
        if (std::isfinite(d)) out = static_cast<int16_t>(std::clamp(d * scale, -32768.0, 32767.0));
    };
    editCx(*t, [&](ColorTransform& cx) {
        part("ra", cx.rMul, 2.56);
        part("ga", cx.gMul, 2.56);
        part("ba", cx.bMul, 2.56);
        part("aa", cx.aMul, 2.56);
        part("rb", cx.rAdd, 1);
        part("gb", cx.gAdd, 1);
        part("bb", cx.bAdd, 1);
        part("ab", cx.aAdd, 1);
    });
    return Value();
}

Value getTransform(Vm& vm, CallArgs& c) {
    Timeline* t = colorTarget(vm, c);
    const Placement* p = t ? t->placement() : nullptr;
    ColorTransform cx = p ? p->cx : ColorTransform{};
    Object* o = vm.newObject();
    vm.put(o, "ra", Value::number(cx.rMul / 2.56));
    vm.put(o, "ga", Value::number(cx.gMul / 2.56));
    vm.put(o, "ba", Value::number(cx.bMul / 2.56));
    vm.put(o, "aa", Value::number(cx.aMul / 2.56));
    vm.put(o, "rb", Value::number(cx.rAdd));
    vm.put(o, "gb", Value::number(cx.gAdd));
    vm.put(o, "bb", Value::number(cx.bAdd));
    vm.put(o, "ab", Value::number(cx.aAdd));
    return Value::object(o);
}

// ---- flash.geom: plain objects with the documented fields and methods.

double field(Vm& vm, const Value& o, const char* k) {
    return vm.toNumber(vm.get(o, k));
}

Object* makeOf(Vm& vm, const char* cls) {
    Object* flash = vm.get(vm.global, "flash").object();
    Value ctor = vm.get(vm.get(flash, "geom"), cls);
    Value o = vm.construct(ctor, {});
    return o.object();
}

Value pointCtor(Vm& vm, CallArgs& c) {
    Object* o = c.self.object();
    if (!o) return Value();
    vm.put(o, "x", Value::number(argNumber(vm, c, 0)));
    vm.put(o, "y", Value::number(argNumber(vm, c, 1)));
    return c.self;
}

Value point(Vm& vm, double x, double y) {
    Object* o = makeOf(vm, "Point");
    if (!o) return Value();
    vm.put(o, "x", Value::number(x));
    vm.put(o, "y", Value::number(y));
    return Value::object(o);
}

Value pointAdd(Vm& vm, CallArgs& c) {
    return point(vm, field(vm, c.self, "x") + field(vm, c.arg(0), "x"),
                 field(vm, c.self, "y") + field(vm, c.arg(0), "y"));
}

Value pointSubtract(Vm& vm, CallArgs& c) {
    return point(vm, field(vm, c.self, "x") - field(vm, c.arg(0), "x"),
                 field(vm, c.self, "y") - field(vm, c.arg(0), "y"));
}

Value pointClone(Vm& vm, CallArgs& c) {
    return point(vm, field(vm, c.self, "x"), field(vm, c.self, "y"));
}

Value pointLength(Vm& vm, CallArgs& c) {
    return Value::number(std::hypot(field(vm, c.self, "x"), field(vm, c.self, "y")));
}

Value pointDistance(Vm& vm, CallArgs& c) {
    return Value::number(std::hypot(field(vm, c.arg(0), "x") - field(vm, c.arg(1), "x"),
                                    field(vm, c.arg(0), "y") - field(vm, c.arg(1), "y")));
}

Value pointToString(Vm& vm, CallArgs& c) {
    return Value::string("(x=" + vm.toString(vm.get(c.self, "x")) +
                         ", y=" + vm.toString(vm.get(c.self, "y")) + ")");
}

Value rectCtor(Vm& vm, CallArgs& c) {
    Object* o = c.self.object();
    if (!o) return Value();
    const char* names[] = {"x", "y", "width", "height"};
    for (size_t i = 0; i < 4; ++i) vm.put(o, names[i], Value::number(argNumber(vm, c, i)));
    return c.self;
}

Value rectContains(Vm& vm, CallArgs& c) {
    double x = vm.toNumber(c.arg(0)), y = vm.toNumber(c.arg(1));
    double rx = field(vm, c.self, "x"), ry = field(vm, c.self, "y");
    return Value::boolean(x >= rx && y >= ry && x < rx + field(vm, c.self, "width") &&
                          y < ry + field(vm, c.self, "height"));
}

Value rectToString(Vm& vm, CallArgs& c) {
    return Value::string("(x=" + vm.toString(vm.get(c.self, "x")) +
                         ", y=" + vm.toString(vm.get(c.self, "y")) +
                         ", w=" + vm.toString(vm.get(c.self, "width")) +
                         ", h=" + vm.toString(vm.get(c.self, "height")) + ")");
}

Value rectIsEmpty(Vm& vm, CallArgs& c) {
    return Value::boolean(!(field(vm, c.self, "width") > 0) || !(field(vm, c.self, "height") > 0));
}

Value matrixCtor(Vm& vm, CallArgs& c) {
    Object* o = c.self.object();
    if (!o) return Value();
    const char* names[] = {"a", "b", "c", "d", "tx", "ty"};
    const double defaults[] = {1, 0, 0, 1, 0, 0};
    for (size_t i = 0; i < 6; ++i)
        vm.put(o, names[i], Value::number(argNumber(vm, c, i, defaults[i])));
    return c.self;
}

QTransform matrixOf(Vm& vm, const Value& m) {
    return QTransform(field(vm, m, "a"), field(vm, m, "b"), field(vm, m, "c"), field(vm, m, "d"),
                      field(vm, m, "tx"), field(vm, m, "ty"));
}

void storeMatrix(Vm& vm, const Value& m, const QTransform& t) {
    Object* o = m.object();
    if (!o) return;
    vm.put(o, "a", Value::number(t.m11()));
    vm.put(o, "b", Value::number(t.m12()));
    vm.put(o, "c", Value::number(t.m21()));
    vm.put(o, "d", Value::number(t.m22()));
    vm.put(o, "tx", Value::number(t.dx()));
    vm.put(o, "ty", Value::number(t.dy()));
}

Value matrixTranslate(Vm& vm, CallArgs& c) {
    storeMatrix(
        vm, c.self,
        matrixOf(vm, c.self) * QTransform::fromTranslate(argNumber(vm, c, 0), argNumber(vm, c, 1)));
    return Value();
}

Value matrixScale(Vm& vm, CallArgs& c) {
    storeMatrix(vm, c.self,
                matrixOf(vm, c.self) *
                    QTransform::fromScale(argNumber(vm, c, 0, 1), argNumber(vm, c, 1, 1)));
    return Value();
}

Value matrixRotate(Vm& vm, CallArgs& c) {
    double r = argNumber(vm, c, 0);
    QTransform rot(std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0);
    storeMatrix(vm, c.self, matrixOf(vm, c.self) * rot);
    return Value();
}

Value matrixIdentity(Vm& vm, CallArgs& c) {
    storeMatrix(vm, c.self, QTransform());
    return Value();
}

Value matrixInvert(Vm& vm, CallArgs& c) {
    storeMatrix(vm, c.self, matrixOf(vm, c.self).inverted());
    return Value();
}

Value matrixConcat(Vm& vm, CallArgs& c) {
    storeMatrix(vm, c.self, matrixOf(vm, c.self) * matrixOf(vm, c.arg(0)));
    return Value();
}

Value matrixCreateBox(Vm& vm, CallArgs& c) {
    double sx = argNumber(vm, c, 0, 1), sy = argNumber(vm, c, 1, 1), r = argNumber(vm, c, 2);
    QTransform t(sx * std::cos(r), sx * std::sin(r), -sy * std::sin(r), sy * std::cos(r),
                 argNumber(vm, c, 3), argNumber(vm, c, 4));
    storeMatrix(vm, c.self, t);
    return Value();
}

Value matrixTransformPoint(Vm& vm, CallArgs& c) {
    QPointF p =
        matrixOf(vm, c.self).map(QPointF(field(vm, c.arg(0), "x"), field(vm, c.arg(0), "y")));
    return point(vm, p.x(), p.y());
}

Value matrixClone(Vm& vm, CallArgs& c) {
    Object* o = makeOf(vm, "Matrix");
    storeMatrix(vm, Value::object(o), matrixOf(vm, c.self));
    return Value::object(o);
}

Value matrixToString(Vm& vm, CallArgs& c) {
    std::string s = "(";
    const char* names[] = {"a", "b", "c", "d", "tx", "ty"};
    for (size_t i = 0; i < 6; ++i)
        s += std::string(i ? ", " : "") + names[i] + "=" + vm.toString(vm.get(c.self, names[i]));
    return Value::string(s + ")");
}

Value cxCtor(Vm& vm, CallArgs& c) {
    Object* o = c.self.object();
    if (!o) return Value();
    const char* names[] = {"redMultiplier", "greenMultiplier", "blueMultiplier", "alphaMultiplier",
                           "redOffset",     "greenOffset",     "blueOffset",     "alphaOffset"};
    for (size_t i = 0; i < 8; ++i)
        vm.put(o, names[i], Value::number(argNumber(vm, c, i, i < 4 ? 1 : 0)));
    return c.self;
}

// ---- MovieClip.transform: the clip's matrix (in pixels) and colour transform, read and
// written through the display list.

Timeline* transformTarget(Vm& vm, CallArgs& c) {
    return timelineOf(vm.get(c.self, "__clip").object());
}

Value transformMatrix(Vm& vm, CallArgs& c) {
    Timeline* t = transformTarget(vm, c);
    const Placement* p = t ? t->placement() : nullptr;
    Matrix m = p ? p->matrix : Matrix{};
    Object* o = makeOf(vm, "Matrix");
    storeMatrix(vm, Value::object(o),
                QTransform(m.a, m.b, m.c, m.d, m.tx / kTwipsPerPixel, m.ty / kTwipsPerPixel));
    return Value::object(o);
}

Value setTransformMatrix(Vm& vm, CallArgs& c) {
    Timeline* t = transformTarget(vm, c);
    auto parent = t ? t->parent() : nullptr;
    if (!parent || !c.arg(0).isObject()) return Value();
    QTransform q = matrixOf(vm, c.arg(0));
    if (!q.isAffine() || !std::isfinite(q.m11() + q.m12() + q.m21() + q.m22() + q.dx() + q.dy()))
        return Value();
    parent->editPlacement(t->depth(), [&](Placement& p) {
        p.matrix = {
            q.m11(), q.m12(), q.m21(), q.m22(), q.dx() * kTwipsPerPixel, q.dy() * kTwipsPerPixel};
    });
    return Value();
}

Value transformColor(Vm& vm, CallArgs& c) {
    Timeline* t = transformTarget(vm, c);
    const Placement* p = t ? t->placement() : nullptr;
    ColorTransform cx = p ? p->cx : ColorTransform{};
    Object* o = makeOf(vm, "ColorTransform");
    const std::pair<const char*, double> parts[] = {
        {"redMultiplier", cx.rMul / 256.0},  {"greenMultiplier", cx.gMul / 256.0},
        {"blueMultiplier", cx.bMul / 256.0}, {"alphaMultiplier", cx.aMul / 256.0},
        {"redOffset", double(cx.rAdd)},      {"greenOffset", double(cx.gAdd)},
        {"blueOffset", double(cx.bAdd)},     {"alphaOffset", double(cx.aAdd)},
    };
    for (auto [k, v] : parts) vm.put(o, k, Value::number(v));
    return Value::object(o);
}

Value setTransformColor(Vm& vm, CallArgs& c) {
    Timeline* t = transformTarget(vm, c);
    Object* o = c.arg(0).object();
    if (!t || !o) return Value();
    auto part = [&](const char* k, int16_t& out, double scale) {
        double d = vm.toNumber(vm.get(o, k));
        if (std::isfinite(d)) out = static_cast<int16_t>(std::clamp(d * scale, -32768.0, 32767.0));
    };
    editCx(*t, [&](ColorTransform& cx) {
        part("redMultiplier", cx.rMul, 256);
        part("greenMultiplier", cx.gMul, 256);
        part("blueMultiplier", cx.bMul, 256);
        part("alphaMultiplier", cx.aMul, 256);
        part("redOffset", cx.rAdd, 1);
        part("greenOffset", cx.gAdd, 1);
        part("blueOffset", cx.bAdd, 1);
        part("alphaOffset", cx.aAdd, 1);
    });
    return Value();
}

Value transformCtor(Vm& vm, CallArgs& c) {
    if (Object* o = c.self.object()) vm.putHidden(o, "__clip", c.arg(0));
    return c.self;
}

// ---- Stage, Key, Mouse, System and the refused classes.

Value stageWidth(Vm& vm, CallArgs&) {
    const Movie* m = vm.context().movie;
    return Value::number(m ? m->header.frame.width() / kTwipsPerPixel : 0);
}

Value stageHeight(Vm& vm, CallArgs&) {
    const Movie* m = vm.context().movie;
    return Value::number(m ? m->header.frame.height() / kTwipsPerPixel : 0);
}

Value nothing(Vm&, CallArgs&) {
    return Value();
}

Value falseFn(Vm&, CallArgs&) {
    return Value::boolean(false);
}

Value zeroFn(Vm&, CallArgs&) {
    return Value::number(0);
}

Value refusedCtor(Vm& vm, CallArgs& c) {
    std::string name = c.callee ? vm.toString(vm.get(c.callee, "__name")) : std::string();
    vm.report("script-refused-" + name,
              "the movie uses " + name + ", which reaches outside the movie; refused");
    return c.self;
}

Value refusedCall(Vm& vm, CallArgs&) {
    vm.report("script-refused-io",
              "the movie asked to load, send or store data; the player "
              "opens nothing from outside and writes nothing");
    return Value::boolean(false);
}

Object* inertClass(Vm& vm, const char* name,
                   std::initializer_list<std::pair<const char*, NativeFn>> fns) {
    Object* o = vm.newObject();
    for (auto [n, f] : fns) method(vm, o, n, f);
    vm.putHidden(vm.global, name, Value::object(o));
    return o;
}

}  // namespace

void installGeometry(Vm& vm) {
    Object* color = vm.newObject();
    method(vm, color, "setRGB", setRGB);
    method(vm, color, "getRGB", getRGB);
    method(vm, color, "setTransform", setTransform);
    method(vm, color, "getTransform", getTransform);
    defineClass(vm, "Color", colorCtor, color);

    Object* flash = vm.newObject();
    Object* geom = vm.newObject();
    vm.putHidden(vm.global, "flash", Value::object(flash));
    vm.put(flash, "geom", Value::object(geom));
    auto cls = [&](const char* name, NativeFn ctor,
                   std::initializer_list<std::pair<const char*, NativeFn>> fns) {
        Object* proto = vm.newObject();
        for (auto [n, f] : fns) method(vm, proto, n, f);
        FunctionObject* f = vm.newNative(ctor);
        vm.putHidden(f, "prototype", Value::object(proto));
        vm.putHidden(proto, "constructor", Value::object(f));
        vm.put(geom, name, Value::object(f));
        return f;
    };
    FunctionObject* point = cls("Point", pointCtor,
                                {{"add", pointAdd},
                                 {"subtract", pointSubtract},
                                 {"clone", pointClone},
                                 {"toString", pointToString}});
    method(vm, point, "distance", pointDistance);
    accessor(vm, vm.get(point, "prototype").object(), "length", pointLength, nullptr);
    cls("Rectangle", rectCtor,
        {{"contains", rectContains}, {"isEmpty", rectIsEmpty}, {"toString", rectToString}});
    cls("Matrix", matrixCtor,
        {{"translate", matrixTranslate},
         {"scale", matrixScale},
         {"rotate", matrixRotate},
         {"identity", matrixIdentity},
         {"invert", matrixInvert},
         {"concat", matrixConcat},
         {"createBox", matrixCreateBox},
         {"transformPoint", matrixTransformPoint},
         {"clone", matrixClone},
         {"toString", matrixToString}});
    cls("ColorTransform", cxCtor, {});
    FunctionObject* transform = cls("Transform", transformCtor, {});
    Object* tp = vm.get(transform, "prototype").object();
    accessor(vm, tp, "matrix", transformMatrix, setTransformMatrix);
    accessor(vm, tp, "colorTransform", transformColor, setTransformColor);
}

void installInert(Vm& vm) {
    Object* stage =
        inertClass(vm, "Stage", {{"addListener", nothing}, {"removeListener", falseFn}});
    accessor(vm, stage, "width", stageWidth, nothing);
    accessor(vm, stage, "height", stageHeight, nothing);
    vm.put(stage, "scaleMode", Value::string("exactFit"));
    vm.put(stage, "align", Value::string(""));
    vm.put(stage, "showMenu", Value::boolean(true));
    Object* key = inertClass(vm, "Key",
                             {{"isDown", falseFn},
                              {"isToggled", falseFn},
                              {"getCode", zeroFn},
                              {"getAscii", zeroFn},
                              {"addListener", nothing},
                              {"removeListener", falseFn}});
    const std::pair<const char*, int> keys[] = {
        {"BACKSPACE", 8}, {"TAB", 9},        {"ENTER", 13},    {"SHIFT", 16}, {"CONTROL", 17},
        {"ESCAPE", 27},   {"SPACE", 32},     {"PGUP", 33},     {"PGDN", 34},  {"END", 35},
        {"HOME", 36},     {"LEFT", 37},      {"UP", 38},       {"RIGHT", 39}, {"DOWN", 40},
        {"INSERT", 45},   {"DELETEKEY", 46}, {"CAPSLOCK", 20},
    };
    for (auto [n, v] : keys) vm.putHidden(key, n, Value::number(v));
    inertClass(vm, "Mouse",
               {{"show", zeroFn},
                {"hide", zeroFn},
                {"addListener", nothing},
                {"removeListener", falseFn}});
    inertClass(vm, "Selection",
               {{"getFocus", nothing},
                {"setFocus", falseFn},
                {"addListener", nothing},
                {"removeListener", falseFn},
                {"getBeginIndex", zeroFn},
                {"getEndIndex", zeroFn},
                {"getCaretIndex", zeroFn}});
    Object* system =
        inertClass(vm, "System", {{"showSettings", nothing}, {"setClipboard", falseFn}});
    Object* caps = vm.newObject();
    vm.put(caps, "version", Value::string("LNX 10,0,0,0"));
    vm.put(caps, "os", Value::string("Linux"));
    vm.put(caps, "hasAudio", Value::boolean(true));
    vm.put(caps, "screenResolutionX", Value::number(1920));
    vm.put(caps, "screenResolutionY", Value::number(1080));
    vm.put(caps, "language", Value::string("ru"));
    vm.put(system, "capabilities", Value::object(caps));
    Object* security = vm.newObject();
    method(vm, security, "allowDomain", nothing);
    method(vm, security, "allowInsecureDomain", nothing);
    method(vm, security, "loadPolicyFile", nothing);
    vm.put(system, "security", Value::object(security));
    vm.put(system, "useCodepage", Value::boolean(false));

    for (const char* name :
         {"XML", "XMLNode", "LoadVars", "LocalConnection", "SharedObject", "NetConnection",
          "NetStream", "XMLSocket", "FileReference", "MovieClipLoader"}) {
        Object* proto = vm.newObject();
        for (const char* m : {"load", "send", "sendAndLoad", "connect", "getLocal", "flush",
                              "loadClip", "play", "upload", "download", "browse"})
            method(vm, proto, m, refusedCall);
        method(vm, proto, "addListener", nothing);
        FunctionObject* f = defineClass(vm, name, refusedCtor, proto);
        vm.putHidden(f, "__name", Value::string(name));
        method(vm, f, "getLocal", refusedCall);
    }
}

}  // namespace swf::avm1
