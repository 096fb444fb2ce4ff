// MovieClip and TextField.
#include <QFontMetricsF>
#include <QTransform>
#include <cmath>

#include "swf/avm1/builtins.h"
#include "swf/avm1/clip.h"
#include "swf/edittext.h"
#include "swf/sprite.h"
#include "swf/textencoding.h"

namespace swf::avm1 {
namespace {

std::shared_ptr<Timeline> self(Vm&, CallArgs& c) {
    Timeline* t = timelineOf(c.self.object());
    return t ? t->shared_from_this() : nullptr;
}

Value clipValue(Vm& vm, const std::shared_ptr<Timeline>& t) {
    return t ? Value::object(vm.clipObject(*t)) : Value();
}

int depthKey(Vm& vm, const Value& v) {
    double d = vm.toNumber(v);
    if (!std::isfinite(d)) d = 0;
    return static_cast<int>(std::clamp(d, -16384.0, 2130690045.0)) + kScriptDepthOffset;
}

Value play(Vm& vm, CallArgs& c) {
    if (auto t = self(vm, c)) t->setPlaying(true);
    return Value();
}

Value stop(Vm& vm, CallArgs& c) {
    if (auto t = self(vm, c)) t->setPlaying(false);
    return Value();
}

Value nextFrame(Vm& vm, CallArgs& c) {
    if (auto t = self(vm, c)) {
        t->gotoFrame(t->currentFrame() + 1);
        t->setPlaying(false);
    }
    return Value();
}

Value prevFrame(Vm& vm, CallArgs& c) {
    if (auto t = self(vm, c)) {
        t->gotoFrame(std::max(0, t->currentFrame() - 1));
        t->setPlaying(false);
    }
    return Value();
}

void gotoFrame(Vm& vm, CallArgs& c, bool playing) {
    auto t = self(vm, c);
    if (!t || c.size() == 0) return;
    Value f = c.args[0];
    int index = -1;
    double n = f.isString() ? stringToNumber(f.s, false) : vm.toNumber(f);
    if (!std::isnan(n)) {
        if (!std::isfinite(n)) return;
        index = std::max(0, static_cast<int>(std::clamp(n, -1e9, 1e9)) - 1);
    } else if (f.isString()) {
        index = t->labelFrame(f.s);
    }
    if (index < 0) return;
    t->gotoFrame(index);
    t->setPlaying(playing);
}

Value gotoAndPlay(Vm& vm, CallArgs& c) {
    gotoFrame(vm, c, true);
    return Value();
}

Value gotoAndStop(Vm& vm, CallArgs& c) {
    gotoFrame(vm, c, false);
    return Value();
}

Value attachMovie(Vm& vm, CallArgs& c) {
    auto t = self(vm, c);
    const Movie* movie = vm.context().movie;
    if (!t || !movie) return Value();
    int id = movie->exportedId(vm.toString(c.arg(0)));
    auto sprite = id >= 0 ? std::dynamic_pointer_cast<const Sprite>(
                                movie->dictionary().get(static_cast<uint16_t>(id)))
                          : nullptr;
    if (!sprite) return Value();
    Placement p;
    p.charId = id;
    p.name = vm.toString(c.arg(1));
    vm.attaching = true;
    auto made = t->attach(depthKey(vm, c.arg(2)), p, sprite->timeline());
    vm.attaching = false;
    return Value::object(startNewClip(vm, made, c.arg(3).object()));
}

Value createEmptyMovieClip(Vm& vm, CallArgs& c) {
    auto t = self(vm, c);
    if (!t) return Value();
    Placement p;
    p.name = vm.toString(c.arg(0));
    vm.attaching = true;
    auto made = t->attach(depthKey(vm, c.arg(1)), p, nullptr);
    vm.attaching = false;
    return made ? Value::object(vm.clipObject(*made)) : Value();
}

Value duplicateMovieClip(Vm& vm, CallArgs& c) {
    auto t = self(vm, c);
    if (!t) return Value();
    return Value::object(
        duplicateClip(vm, *t, vm.toString(c.arg(0)), vm.toNumber(c.arg(1)), c.arg(2).object()));
}

Value removeMovieClip(Vm& vm, CallArgs& c) {
    if (auto t = self(vm, c)) removeClip(vm, *t);
    return Value();
}

Value swapDepths(Vm& vm, CallArgs& c) {
    auto t = self(vm, c);
    auto parent = t ? t->parent() : nullptr;
    if (!parent) return Value();
    int to;
    if (Timeline* other = timelineOf(c.arg(0).object())) {
        if (other->parent() != parent) return Value();
        to = other->depth();
    } else {
        to = depthKey(vm, c.arg(0));
    }
    parent->swapDepths(t->depth(), to);
    return Value();
}

Value getDepth(Vm& vm, CallArgs& c) {
    auto t = self(vm, c);
    return t ? Value::number(t->depth() - kScriptDepthOffset) : Value();
}

Value getNextHighestDepth(Vm& vm, CallArgs& c) {
    auto t = self(vm, c);
    if (!t) return Value();
    int highest = t->displayList().empty() ? 0 : t->displayList().rbegin()->first + 1;
    return Value::number(std::max(0, highest - kScriptDepthOffset));
}

Value getInstanceAtDepth(Vm& vm, CallArgs& c) {
    auto t = self(vm, c);
    if (!t) return Value();
    DisplayObject* d = t->objectAt(depthKey(vm, c.arg(0)));
    return d && d->sprite ? clipValue(vm, d->sprite) : Value();
}

Object* rectObject(Vm& vm, const QRectF& r) {
    Object* o = vm.newObject();
    bool none = r.isNull();
    vm.put(o, "xMin", Value::number(none ? 6710886.35 : r.left() / kTwipsPerPixel));
    vm.put(o, "xMax", Value::number(none ? 6710886.35 : r.right() / kTwipsPerPixel));
    vm.put(o, "yMin", Value::number(none ? 6710886.35 : r.top() / kTwipsPerPixel));
    vm.put(o, "yMax", Value::number(none ? 6710886.35 : r.bottom() / kTwipsPerPixel));
    return o;
}

Value getBounds(Vm& vm, CallArgs& c) {
    auto t = self(vm, c);
    if (!t) return Value();
    QTransform to = worldTransform(*t);
    if (Timeline* space = timelineOf(c.arg(0).object()))
        to = to * worldTransform(*space).inverted();
    else if (c.size() == 0)
        to = QTransform();
    return Value::object(rectObject(vm, boundsOf(*t, to)));
}

Value localToGlobal(Vm& vm, CallArgs& c) {
    auto t = self(vm, c);
    Object* pt = c.arg(0).object();
    if (!t || !pt) return Value();
    QPointF p = worldTransform(*t).map(QPointF(vm.toNumber(vm.get(pt, "x")) * kTwipsPerPixel,
                                               vm.toNumber(vm.get(pt, "y")) * kTwipsPerPixel));
    vm.put(pt, "x", Value::number(p.x() / kTwipsPerPixel));
    vm.put(pt, "y", Value::number(p.y() / kTwipsPerPixel));
    return Value();
}

Value globalToLocal(Vm& vm, CallArgs& c) {
    auto t = self(vm, c);
    Object* pt = c.arg(0).object();
    if (!t || !pt) return Value();
    QPointF p =
        worldTransform(*t).inverted().map(QPointF(vm.toNumber(vm.get(pt, "x")) * kTwipsPerPixel,
                                                  vm.toNumber(vm.get(pt, "y")) * kTwipsPerPixel));
    vm.put(pt, "x", Value::number(p.x() / kTwipsPerPixel));
    vm.put(pt, "y", Value::number(p.y() / kTwipsPerPixel));
    return Value();
}

// hitTest(x, y[, shape]) against the bounds on the stage, or hitTest(clip) of two bounds.
Value hitTest(Vm& vm, CallArgs& c) {
    auto t = self(vm, c);
    if (!t) return Value::boolean(false);
    QRectF mine = boundsOf(*t, worldTransform(*t));
    if (Timeline* other = timelineOf(c.arg(0).object())) {
        QRectF theirs = boundsOf(*other, worldTransform(*other));
        return Value::boolean(!mine.isNull() && !theirs.isNull() && mine.intersects(theirs));
    }
    QPointF p(vm.toNumber(c.arg(0)) * kTwipsPerPixel, vm.toNumber(c.arg(1)) * kTwipsPerPixel);
    return Value::boolean(!mine.isNull() && mine.contains(p));
}

Value getBytes(Vm& vm, CallArgs& c) {
    const Movie* movie = vm.context().movie;
    (void)c;
    return Value::number(movie ? static_cast<double>(movie->header.frameCount) * 1000 : 0);
}

Value refusedLoad(Vm& vm, CallArgs& c) {
    reportRefusedLoad(vm, "", c.arg(0));
    return Value();
}

Value nothing(Vm&, CallArgs&) {
    return Value();
}

Value setMask(Vm& vm, CallArgs& c) {
    auto t = self(vm, c);
    if (!t) return Value::boolean(false);
    Timeline* m = timelineOf(c.arg(0).object());
    t->setMask(m ? m->shared_from_this() : nullptr);
    return Value::boolean(true);
}

Value getSWFVersion(Vm& vm, CallArgs&) {
    return Value::number(vm.version());
}

Value createTextField(Vm& vm, CallArgs& c) {
    auto t = self(vm, c);
    if (!t) return Value();
    EditText::Field f;
    double x = vm.toNumber(c.arg(2)), y = vm.toNumber(c.arg(3));
    double w = vm.toNumber(c.arg(4)), h = vm.toNumber(c.arg(5));
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w) || !std::isfinite(h))
        return Value();
    f.bounds = {0, static_cast<int32_t>(std::clamp(w, 0.0, 1e5) * kTwipsPerPixel), 0,
                static_cast<int32_t>(std::clamp(h, 0.0, 1e5) * kTwipsPerPixel)};
    f.font = QFont("DejaVu Serif");
    f.font.setPixelSize(12 * kTwipsPerPixel);
    f.height = 12 * kTwipsPerPixel;
    Placement p;
    p.name = vm.toString(c.arg(0));
    p.matrix.tx = x * kTwipsPerPixel;
    p.matrix.ty = y * kTwipsPerPixel;
    int depth = depthKey(vm, c.arg(1));
    if (!t->attachCharacter(depth, p, EditText::relaidOut(0, std::move(f)))) return Value();
    return Value::object(textFieldObject(vm, *t, depth));
}

Value textFieldNothing(Vm&, CallArgs&) {
    return Value();
}

Value textFormatCtor(Vm& vm, CallArgs& c) {
    Object* o = c.constructing ? c.self.object() : vm.newObject();
    const char* names[] = {"font",      "size", "color",  "bold", "italic",
                           "underline", "url",  "target", "align"};
    for (size_t i = 0; i < std::size(names) && i < c.size(); ++i) vm.put(o, names[i], c.args[i]);
    return Value::object(o);
}

// The size of a text in a format: measured in the system font standing for the format's.
Value getTextExtent(Vm& vm, CallArgs& c) {
    Object* self = c.self.object();
    QFont font(self ? QString::fromStdString(vm.toString(vm.get(self, "font"))) : QString());
    double size = self ? vm.toNumber(vm.get(self, "size")) : 12;
    font.setPixelSize(std::isfinite(size) && size > 0 ? static_cast<int>(std::min(size, 1000.0))
                                                      : 12);
    font.setBold(self && vm.toBoolean(vm.get(self, "bold")));
    QFontMetricsF m(font);
    QString text = decodeMovieText(vm.toString(c.arg(0)), vm.version());
    Object* o = vm.newObject();
    double w = m.horizontalAdvance(text), h = m.height();
    vm.put(o, "width", Value::number(std::ceil(w)));
    vm.put(o, "height", Value::number(std::ceil(h)));
    vm.put(o, "textFieldWidth", Value::number(std::ceil(w) + 4));
    vm.put(o, "textFieldHeight", Value::number(std::ceil(h) + 4));
    vm.put(o, "ascent", Value::number(m.ascent()));
    vm.put(o, "descent", Value::number(m.descent()));
    return Value::object(o);
}

Value removeTextField(Vm&, CallArgs& c) {
    auto* tf = dynamic_cast<TextFieldObject*>(c.self.object());
    if (!tf || !tf->object()) return Value();
    if (auto p = tf->parent.lock())
        if (tf->depth >= kScriptDepthOffset) p->removeAt(tf->depth);
    return Value();
}

Value getTextFormat(Vm& vm, CallArgs&) {
    return Value::object(vm.newObject());
}

Value clipCtor(Vm&, CallArgs& c) {
    return c.self;
}

}  // namespace

void installClip(Vm& vm) {
    vm.clipProto = vm.make<Object>(vm.objectProto);
    Object* p = vm.clipProto;
    const std::pair<const char*, NativeFn> fns[] = {
        {"play", play},
        {"stop", stop},
        {"nextFrame", nextFrame},
        {"prevFrame", prevFrame},
        {"gotoAndPlay", gotoAndPlay},
        {"gotoAndStop", gotoAndStop},
        {"attachMovie", attachMovie},
        {"createEmptyMovieClip", createEmptyMovieClip},
        {"duplicateMovieClip", duplicateMovieClip},
        {"removeMovieClip", removeMovieClip},
        {"swapDepths", swapDepths},
        {"getDepth", getDepth},
        {"getNextHighestDepth", getNextHighestDepth},
        {"getInstanceAtDepth", getInstanceAtDepth},
        {"getBounds", getBounds},
        {"getRect", getBounds},
        {"localToGlobal", localToGlobal},
        {"globalToLocal", globalToLocal},
        {"hitTest", hitTest},
        {"getBytesLoaded", getBytes},
        {"getBytesTotal", getBytes},
        {"loadMovie", refusedLoad},
        {"loadVariables", refusedLoad},
        {"getURL", refusedLoad},
        {"unloadMovie", nothing},
        {"startDrag", nothing},
        {"stopDrag", nothing},
        {"setMask", setMask},
        {"getSWFVersion", getSWFVersion},
        {"createTextField", createTextField},
    };
    for (auto [name, fn] : fns) method(vm, p, name, fn);
    defineClass(vm, "MovieClip", clipCtor, p);
    vm.buttonProto = vm.make<Object>(vm.objectProto);
    defineClass(vm, "Button", clipCtor, vm.buttonProto);
}

void installTextField(Vm& vm) {
    vm.textFieldProto = vm.make<Object>(vm.objectProto);
    Object* p = vm.textFieldProto;
    method(vm, p, "setTextFormat", textFieldNothing);
    method(vm, p, "setNewTextFormat", textFieldNothing);
    method(vm, p, "getTextFormat", getTextFormat);
    method(vm, p, "getNewTextFormat", getTextFormat);
    method(vm, p, "removeTextField", removeTextField);
    defineClass(vm, "TextField", clipCtor, p);
    Object* tf = vm.newObject();
    method(vm, tf, "getTextExtent", getTextExtent);
    defineClass(vm, "TextFormat", textFormatCtor, tf);
}

}  // namespace swf::avm1
