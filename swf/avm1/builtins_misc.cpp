// Date, Color, the geometry classes, Stage, and the classes that stay inert or are refused.
#include <chrono>
#include <cmath>
#include <ctime>

#include "swf/avm1/builtins.h"
#include "swf/avm1/clip.h"
#include "swf/clock.h"

namespace swf::avm1 {
namespace {

// ---- Date: milliseconds since 1970 UTC; local time as the machine keeps it.

double nowMs(Vm& vm) {
    // Wall time at the movie's start plus the movie clock since, so a paused clock stops
    // the dates too.
    static const double wallAtStart =
        static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count());
    return wallAtStart + static_cast<double>(vm.clock().nowMs() - vm.context().startMs);
}

double dateOf(CallArgs& c) {
    auto* p = dynamic_cast<PrimitiveObject*>(c.self.object());
    return p && p->value.isNumber() ? p->value.n : NAN;
}

void setDate(CallArgs& c, double t) {
    if (auto* p = dynamic_cast<PrimitiveObject*>(c.self.object())) p->value = Value::number(t);
}

struct Parts {
    double year, month, day, hours, minutes, seconds, ms, weekday;
};

Parts split(double t, bool utc) {
    std::time_t secs = static_cast<std::time_t>(std::floor(t / 1000));
    std::tm tm{};
    if (utc)
        gmtime_r(&secs, &tm);
    else
        localtime_r(&secs, &tm);
    double ms = t - std::floor(t / 1000) * 1000;
    return {double(tm.tm_year + 1900),
            double(tm.tm_mon),
            double(tm.tm_mday),
            double(tm.tm_hour),
            double(tm.tm_min),
            double(tm.tm_sec),
            ms,
            double(tm.tm_wday)};
}

double join(const Parts& p, bool utc) {
    if (!std::isfinite(p.year + p.month + p.day + p.hours + p.minutes + p.seconds + p.ms))
        return NAN;
    std::tm tm{};
    tm.tm_year = static_cast<int>(std::clamp(p.year, -270000.0, 270000.0)) - 1900;
    tm.tm_mon = static_cast<int>(std::clamp(p.month, -1e6, 1e6));
    tm.tm_mday = static_cast<int>(std::clamp(p.day, -1e7, 1e7));
    tm.tm_hour = static_cast<int>(std::clamp(p.hours, -1e8, 1e8));
    tm.tm_min = static_cast<int>(std::clamp(p.minutes, -1e8, 1e8));
    tm.tm_sec = static_cast<int>(std::clamp(p.seconds, -1e8, 1e8));
    tm.tm_isdst = -1;
    std::time_t secs = utc ? timegm(&tm) : std::mktime(&tm);
    return static_cast<double>(secs) * 1000 + p.ms;
}

Value dateCtor(Vm& vm, CallArgs& c) {
    double t;
    if (c.size() == 0) {
        t = nowMs(vm);
    } else if (c.size() == 1) {
        t = vm.toNumber(c.args[0]);
    } else {
        Parts p{
            argNumber(vm, c, 0), argNumber(vm, c, 1), argNumber(vm, c, 2, 1), argNumber(vm, c, 3),
            argNumber(vm, c, 4), argNumber(vm, c, 5), argNumber(vm, c, 6),    0};
        if (p.year >= 0 && p.year < 100) p.year += 1900;
        t = join(p, false);
    }
    if (!c.constructing) return Value::string(vm.toString(Value::number(t)));
    return Value::object(vm.make<PrimitiveObject>(vm.dateProto, Value::number(t), "Date"));
}

Value dateUTC(Vm& vm, CallArgs& c) {
    Parts p{argNumber(vm, c, 0), argNumber(vm, c, 1), argNumber(vm, c, 2, 1), argNumber(vm, c, 3),
            argNumber(vm, c, 4), argNumber(vm, c, 5), argNumber(vm, c, 6),    0};
    if (p.year >= 0 && p.year < 100) p.year += 1900;
    return Value::number(join(p, true));
}

#define DATE_GET(name, field, utc)                                       \
    Value name(Vm&, CallArgs& c) {                                       \
        double t = dateOf(c);                                            \
        return Value::number(std::isnan(t) ? NAN : split(t, utc).field); \
    }
DATE_GET(getFullYear, year, false)
DATE_GET(getMonth, month, false)
DATE_GET(getDate, day, false)
DATE_GET(getDay, weekday, false)
DATE_GET(getHours, hours, false)
DATE_GET(getMinutes, minutes, false)
DATE_GET(getSeconds, seconds, false)
DATE_GET(getMilliseconds, ms, false)
DATE_GET(getUTCFullYear, year, true)
DATE_GET(getUTCMonth, month, true)
DATE_GET(getUTCDate, day, true)
DATE_GET(getUTCDay, weekday, true)
DATE_GET(getUTCHours, hours, true)
DATE_GET(getUTCMinutes, minutes, true)
DATE_GET(getUTCSeconds, seconds, true)
#undef DATE_GET

Value getYear(Vm&, CallArgs& c) {
    double t = dateOf(c);
    return Value::number(std::isnan(t) ? NAN : split(t, false).year - 1900);
}

Value getTime(Vm&, CallArgs& c) {
    return Value::number(dateOf(c));
}

Value getTimezoneOffset(Vm&, CallArgs& c) {
    double t = dateOf(c);
    if (std::isnan(t)) return Value::number(NAN);
    Parts l = split(t, false);
    return Value::number((join(l, true) - t) / -60000);
}

#define DATE_SET(name, field)                          \
    Value name(Vm& vm, CallArgs& c) {                  \
        double t = dateOf(c);                          \
        Parts p = split(std::isnan(t) ? 0 : t, false); \
        p.field = argNumber(vm, c, 0, NAN);            \
        setDate(c, join(p, false));                    \
        return Value::number(dateOf(c));               \
    }
DATE_SET(setFullYear, year)
DATE_SET(setMonth, month)
DATE_SET(setDate, day)
DATE_SET(setHours, hours)
DATE_SET(setMinutes, minutes)
DATE_SET(setSeconds, seconds)
DATE_SET(setMilliseconds, ms)
#undef DATE_SET

Value setTime(Vm& vm, CallArgs& c) {
    setDate(c, argNumber(vm, c, 0, NAN));
    return Value::number(dateOf(c));
}

Value dateToString(Vm&, CallArgs& c) {
    double t = dateOf(c);
    if (std::isnan(t)) return Value::string("Invalid Date");
    std::time_t secs = static_cast<std::time_t>(std::floor(t / 1000));
    std::tm tm{};
    localtime_r(&secs, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, "%a %b %e %H:%M:%S GMT%z %Y", &tm);
    return Value::string(buf);
}

Value dateValueOf(Vm&, CallArgs& c) {
    return Value::number(dateOf(c));
}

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

// ---- Stage, Key, Mouse, System, Sound and the refused classes.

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

Value soundCtor(Vm& vm, CallArgs& c) {
    vm.report("script-sound", "the movie's scripts play sounds; they are silent here");
    return c.self;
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

Value inertObject(Vm& vm, CallArgs&) {
    return Value::object(vm.newObject());
}

Object* inertClass(Vm& vm, const char* name,
                   std::initializer_list<std::pair<const char*, NativeFn>> fns) {
    Object* o = vm.newObject();
    for (auto [n, f] : fns) method(vm, o, n, f);
    vm.putHidden(vm.global, name, Value::object(o));
    return o;
}

}  // namespace

void installDate(Vm& vm) {
    vm.dateProto = vm.make<PrimitiveObject>(vm.objectProto, Value::number(NAN), "Date");
    Object* p = vm.dateProto;
    const std::pair<const char*, NativeFn> fns[] = {
        {"getFullYear", getFullYear},
        {"getYear", getYear},
        {"getMonth", getMonth},
        {"getDate", getDate},
        {"getDay", getDay},
        {"getHours", getHours},
        {"getMinutes", getMinutes},
        {"getSeconds", getSeconds},
        {"getMilliseconds", getMilliseconds},
        {"getUTCFullYear", getUTCFullYear},
        {"getUTCMonth", getUTCMonth},
        {"getUTCDate", getUTCDate},
        {"getUTCDay", getUTCDay},
        {"getUTCHours", getUTCHours},
        {"getUTCMinutes", getUTCMinutes},
        {"getUTCSeconds", getUTCSeconds},
        {"getTime", getTime},
        {"getTimezoneOffset", getTimezoneOffset},
        {"setFullYear", setFullYear},
        {"setMonth", setMonth},
        {"setDate", setDate},
        {"setHours", setHours},
        {"setMinutes", setMinutes},
        {"setSeconds", setSeconds},
        {"setMilliseconds", setMilliseconds},
        {"setTime", setTime},
        {"toString", dateToString},
        {"valueOf", dateValueOf},
    };
    for (auto [name, fn] : fns) method(vm, p, name, fn);
    FunctionObject* date = defineClass(vm, "Date", dateCtor, p);
    method(vm, date, "UTC", dateUTC);
}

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

    Object* sound = vm.newObject();
    const std::pair<const char*, NativeFn> soundFns[] = {
        {"attachSound", nothing},   {"start", nothing},         {"stop", nothing},
        {"setVolume", nothing},     {"getVolume", zeroFn},      {"setPan", nothing},
        {"getPan", zeroFn},         {"setTransform", nothing},  {"getTransform", inertObject},
        {"loadSound", refusedCall}, {"getBytesLoaded", zeroFn}, {"getBytesTotal", zeroFn},
    };
    for (auto [n, f] : soundFns) method(vm, sound, n, f);
    vm.put(sound, "duration", Value::number(0));
    vm.put(sound, "position", Value::number(0));
    defineClass(vm, "Sound", soundCtor, sound);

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
