// Clip and text field objects: their properties read from and written to the display list.
#include "swf/avm1/clip.h"

#include <QTextDocument>
#include <cmath>

#include "swf/avm1/vm.h"
#include "swf/edittext.h"
#include "swf/textencoding.h"

namespace swf::avm1 {
namespace {

// Backs script-visible clip and text field objects with live display list data. A property read or
// write first locks the weak link to its timeline or finds its display entry, so an object whose
// target is gone reports the property as not handled. Shared placement properties go through one
// pair of helpers, which split a matrix into scales and rotation and rebuild it. Other code
// resolves paths, makes each script object on first demand, starts or copies clips, runs frame
// actions, and keeps text fields in step with the variables they are bound to.
constexpr double kPi = 3.14159265358979323846;

QTransform toQt(const Matrix& m) {
    return QTransform(m.a, m.b, m.c, m.d, m.tx, m.ty);
}

std::string lowerKey(const std::string& k) {
    std::string out = k;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Properties every display object shares, read from its placement.
bool placementProperty(const Placement& p, const QRectF& bounds, const std::string& k, Value& out) {
    double xs, ys, rot;
    matrixParts(p.matrix, xs, ys, rot);
    if (k == "_x")
        out = Value::number(p.matrix.tx / kTwipsPerPixel);
    else if (k == "_y")
        out = Value::number(p.matrix.ty / kTwipsPerPixel);
    else if (k == "_xscale")
        out = Value::number(xs * 100);
    else if (k == "_yscale")
        out = Value::number(ys * 100);
    else if (k == "_rotation")
        out = Value::number(rot);
    else if (k == "_alpha")
        out = Value::number(p.cx.aMul * 100.0 / 256);
    else if (k == "_visible")
        out = Value::boolean(p.visible);
    else if (k == "_width")
        out = Value::number(bounds.isNull() ? 0 : bounds.width() / kTwipsPerPixel);
    else if (k == "_height")
        out = Value::number(bounds.isNull() ? 0 : bounds.height() / kTwipsPerPixel);
    else if (k == "_name")
        out = Value::string(p.name);
    else
        return false;
    return true;
}

// Sets one of those; `bounds` is the object's extent in its parent before the change.
bool setPlacementProperty(Vm& vm, Placement& p, const QRectF& bounds, const std::string& k,
                          const Value& v) {
    double n = 0;
    if (k != "_name" && k != "_visible") {
        n = vm.toNumber(v);
        if (!std::isfinite(n)) return true;  // NaN and infinities leave the property alone
    }
    // The matrix is split into parts first so that changing one of them can rebuild it with the
    // other two kept.
    double xs, ys, rot;
    matrixParts(p.matrix, xs, ys, rot);
    if (k == "_x")
        p.matrix.tx = n * kTwipsPerPixel;
    else if (k == "_y")
        p.matrix.ty = n * kTwipsPerPixel;
    else if (k == "_xscale")
        setMatrixParts(p.matrix, n / 100, ys, rot);
    else if (k == "_yscale")
        setMatrixParts(p.matrix, xs, n / 100, rot);
    else if (k == "_rotation")
        setMatrixParts(p.matrix, xs, ys, n);
    else if (k == "_alpha")
        p.cx.aMul = static_cast<int16_t>(std::clamp(n * 256 / 100, -32768.0, 32767.0));
    else if (k == "_visible")
        p.visible = vm.toBoolean(v);
    else if (k == "_name")
        p.name = vm.toString(v);
    else if (k == "_width" || k == "_height") {
        double now = k == "_width" ? bounds.width() : bounds.height();
        // With no extent there is nothing to scale from, and the division below would be by zero.
        // The write still counts as handled. A flat line has a usable width but no height, so each
        // side is tested by itself.
        if (bounds.isNull() || now <= 0) return true;
        // The new size is reached by scaling the present scale: an object 50 pixels wide that is
        // set to 100 gets f = 2, and xs doubles.
        double f = n * kTwipsPerPixel / now;
        if (k == "_width")
            setMatrixParts(p.matrix, xs * f, ys, rot);
        else
            setMatrixParts(p.matrix, xs, ys * f, rot);
    } else {
        return false;
    }
    return true;
}

Value clipValue(Vm& vm, const std::shared_ptr<Timeline>& t) {
    return t ? Value::object(vm.clipObject(*t)) : Value();
}

}  // namespace

// The scales are the lengths of the two transformed axes, and the rotation is the angle of the
// first. A mirrored matrix has a negative determinant, and the sign is put on yscale. So a = -1, d
// = 1 with b = c = 0 comes out as xscale 1, yscale -1 and rotation 180, and setMatrixParts turns
// those parts back into the same matrix.
void matrixParts(const Matrix& m, double& xscale, double& yscale, double& rotationDeg) {
    xscale = std::hypot(m.a, m.b);
    yscale = std::hypot(m.c, m.d);
    if (m.a * m.d - m.b * m.c < 0) yscale = -yscale;
    rotationDeg = std::atan2(m.b, m.a) * 180 / kPi;
}

// Writes only a to d, so the position is kept. The second axis is built at a right angle to the
// first, so the result carries no skew.
void setMatrixParts(Matrix& m, double xscale, double yscale, double rotationDeg) {
    double r = std::fmod(rotationDeg, 360) * kPi / 180;
    m.a = xscale * std::cos(r);
    m.b = xscale * std::sin(r);
    m.c = -yscale * std::sin(r);
    m.d = yscale * std::cos(r);
}

// Includes t's own placement and that of each ancestor, so it maps points in t's own space to the
// outermost one.
QTransform worldTransform(const Timeline& t) {
    QTransform m;
    const Timeline* at = &t;
    std::shared_ptr<Timeline> hold;
    for (int i = 0; at && i <= kMaxNesting + 1; ++i) {
        // With Qt's operator the left matrix applies first, so the inner placement must stand on
        // the left of the outer one.
        if (const Placement* p = at->placement()) m = m * toQt(p->matrix);
        // parent() hands out a shared pointer, and hold keeps that timeline alive while the raw
        // pointer at is used. The loop's count ends the walk even if the chain is deeper than the
        // nesting limit.
        hold = at->parent();
        at = hold.get();
    }
    return m;
}

// The matrix `to` maps t's own space to the wanted one. t's placement is not added here, so
// callers measuring in the parent's space pass it in. Each item's box is mapped and then boxed
// again: a 10 by 10 square turned by 45 degrees measures about 14.14 each way. The result is null
// if nothing has an extent.
QRectF boundsOf(const Timeline& t, const QTransform& to) {
    QRectF out;
    auto unite = [&out](const QRectF& r) {
        if (r.isNull()) return;
        out = out.isNull() ? r : out.united(r);
    };
    if (t.drawing()) {
        Rect b = t.drawing()->bounds();
        unite(to.mapRect(QRectF(b.xMin, b.yMin, b.width(), b.height())));
    }
    for (auto& [depth, obj] : t.displayList()) {
        QTransform m = toQt(obj.p.matrix) * to;
        if (obj.sprite)
            unite(boundsOf(*obj.sprite, m));
        else if (obj.character) {
            Rect b = obj.character->bounds();
            // One side above zero is enough, so that a straight line still counts towards the
            // bounds.
            if (b.width() > 0 || b.height() > 0)
                unite(m.mapRect(QRectF(b.xMin, b.yMin, b.width(), b.height())));
        }
    }
    return out;
}

// Clears the timeline's raw back pointer so it does not dangle. The comparison matters because the
// timeline may by now point to another object.
ClipObject::~ClipObject() {
    if (auto t = timeline.lock())
        if (t->scriptObject() == this) t->setScriptObject(nullptr);
}

bool ClipObject::getSpecial(Vm& vm, const std::string& key, Value& out) {
    auto t = timeline.lock();
    if (!t) return false;
    // A child that is itself named transform wins: the test fails for it and the lookup further
    // down returns that child.
    if (key == vm.key("transform") && !namedChild(vm, *t, key, out)) {
        // A Transform bound to this clip, made afresh at each reading.
        Value flash = vm.get(vm.global, "flash");
        Value args[] = {Value::object(this)};
        out = vm.construct(vm.get(vm.get(flash, "geom"), "Transform"), args);
        return true;
    }
    if (key.empty() || key[0] != '_') return namedChild(vm, *t, key, out);
    // Names with a leading underscore match in any letter case. The original key is kept for the
    // child lookup at the end, and a child is found there only if no built-in property has taken
    // the name.
    std::string k = lowerKey(key);
    const Placement* p = t->placement();
    // A timeline without a placement, such as the root, answers from a default one instead of
    // failing.
    static const Placement none;
    QRectF bounds;
    // Measuring walks the whole subtree, so it is done only for the two properties that need it.
    if (k == "_width" || k == "_height") bounds = boundsOf(*t, p ? toQt(p->matrix) : QTransform());
    if (placementProperty(p ? *p : none, bounds, k, out)) return true;
    if (k == "_currentframe")
        out = Value::number(std::max(0, t->currentFrame()) + 1);
    else if (k == "_totalframes")
        out = Value::number(t->totalFrames());
    else if (k == "_framesloaded")
        out = Value::number(t->def().framesLoaded());
    else if (k == "_target")
        out = Value::string(slashPath(*t));
    else if (k == "_parent")
        out = clipValue(vm, t->parent());
    else if (k == "_root")
        out = vm.root() ? Value::object(vm.clipObject(*vm.root())) : Value();
    else if (k == "_url" || k == "_droptarget")
        out = Value::string("");
    else if (k == "_xmouse" || k == "_ymouse")
        out = Value::number(0);
    else if (k == "_highquality")
        out = Value::number(1);
    else if (k == "_quality")
        out = Value::string("HIGH");
    else if (k == "_focusrect")
        out = Value::boolean(true);
    else if (k == "_soundbuftime")
        out = Value::number(5);
    else
        return namedChild(vm, *t, key, out);
    return true;
}

bool ClipObject::setSpecial(Vm& vm, const std::string& key, const Value& v) {
    auto t = timeline.lock();
    // Only names with a leading underscore can be special here. For the rest, false tells the
    // caller that the write was not taken.
    if (!t || key.empty() || key[0] != '_') return false;
    std::string k = lowerKey(key);
    auto parent = t->parent();
    if (!parent) {
        static const char* const props[] = {"_x",     "_y",       "_xscale", "_yscale", "_rotation",
                                            "_alpha", "_visible", "_width",  "_height", "_name"};
        for (const char* p : props)
            if (k == p) return true;  // the root stays where the stage puts it
        return false;
    }
    bool handled = false;
    // The extent is measured before the edit, because setPlacementProperty scales relative to the
    // old size.
    QRectF bounds;
    if (k == "_width" || k == "_height")
        if (const Placement* p = t->placement()) bounds = boundsOf(*t, toQt(p->matrix));
    parent->editPlacement(
        t->depth(), [&](Placement& p) { handled = setPlacementProperty(vm, p, bounds, k, v); });
    return handled;
}

void ClipObject::specialKeys(Vm&, std::vector<std::string>& out) {
    auto t = timeline.lock();
    if (!t) return;
    for (auto& [depth, obj] : t->displayList())
        if (!obj.p.name.empty() && (obj.sprite || obj.character)) out.push_back(obj.p.name);
}

// The depth alone does not identify the field, since something else may have been placed there
// since. The entry's script pointer must still be this object.
DisplayObject* TextFieldObject::object() {
    auto p = parent.lock();
    if (!p) return nullptr;
    DisplayObject* d = p->objectAt(depth);
    return d && d->script == this ? d : nullptr;
}

static const EditText* fieldOf(DisplayObject* d) {
    return d ? dynamic_cast<const EditText*>(d->character.get()) : nullptr;
}

// The character is only reachable as const, so a change copies its field data, edits the copy and
// swaps in a newly laid out character with the same id. After this call, character pointers
// fetched earlier must not be relied on, which is why the setters return straight away.
static void changeField(Vm& vm, TextFieldObject& tf,
                        const std::function<void(EditText::Field&)>& edit) {
    DisplayObject* d = tf.object();
    const EditText* e = fieldOf(d);
    if (!e) return;
    EditText::Field f = e->field();
    edit(f);
    (void)vm;
    if (auto p = tf.parent.lock())
        p->replaceCharacter(tf.depth, EditText::relaidOut(e->id(), std::move(f)));
}

static QString scriptText(Vm& vm, const Value& v) {
    std::string s = vm.toString(v);
    return decodeMovieText(s, vm.version());
}

// The reverse of scriptText: strings are UTF-8 from version 6 on and in the system's local
// encoding before that.
static std::string movieText(Vm& vm, const QString& s) {
    if (vm.version() >= 6) return s.toUtf8().toStdString();
    return s.toLocal8Bit().toStdString();
}

bool TextFieldObject::getSpecial(Vm& vm, const std::string& key, Value& out) {
    DisplayObject* d = object();
    const EditText* e = fieldOf(d);
    if (!e) return false;
    std::string k = lowerKey(key);
    const EditText::Field& f = e->field();
    Rect b = f.bounds;
    QTransform m = toQt(d->p.matrix);
    // The field's box is mapped by its own matrix, which gives its extent in the parent, as _width
    // and _height need.
    QRectF bounds = m.mapRect(QRectF(b.xMin, b.yMin, b.width(), b.height()));
    if (placementProperty(d->p, bounds, k, out)) return true;
    if (k == "text" || k == "htmltext")
        out = Value::string(movieText(vm, f.text));
    else if (k == "length")
        out = Value::number(static_cast<double>(f.text.size()));
    else if (k == "textcolor")
        out = Value::number((f.color.r << 16) | (f.color.g << 8) | f.color.b);
    else if (k == "variable")
        out = f.variable.isEmpty() ? Value::null() : Value::string(movieText(vm, f.variable));
    else if (k == "multiline")
        out = Value::boolean(f.multiline);
    else if (k == "wordwrap")
        out = Value::boolean(f.wordWrap);
    else if (k == "border")
        out = Value::boolean(f.border);
    else if (k == "password")
        out = Value::boolean(f.password);
    else if (k == "autosize")
        out = Value::string(f.autoSize ? "left" : "none");
    else if (k == "textwidth")
        out = Value::number(EditText::inkBounds(f).width() / kTwipsPerPixel);
    else if (k == "textheight")
        out = Value::number(EditText::inkBounds(f).height() / kTwipsPerPixel);
    else if (k == "_parent") {
        auto p = parent.lock();
        out = p ? Value::object(vm.clipObject(*p)) : Value();
    } else
        return false;
    return true;
}

bool TextFieldObject::setSpecial(Vm& vm, const std::string& key, const Value& v) {
    DisplayObject* d = object();
    const EditText* e = fieldOf(d);
    if (!e) return false;
    std::string k = lowerKey(key);
    if (k == "text" || k == "htmltext") {
        QString text = scriptText(vm, v);
        if (k == "htmltext") {
            // The markup is parsed and only its plain text kept, so "<b>Hi</b>" is stored as "Hi".
            QTextDocument doc;
            doc.setHtml(text);
            text = doc.toPlainText();
        }
        // Setting the same text again skips the new layout.
        if (text == e->field().text) return true;
        changeField(vm, *this, [&](EditText::Field& f) { f.text = text; });
        return true;
    }
    if (k == "textcolor") {
        uint32_t c = toUint32(vm.toNumber(v));
        changeField(vm, *this, [&](EditText::Field& f) {
            // Each cast keeps the low eight bits, so bits above the red byte are dropped. The
            // colour given has no alpha, so the old one is carried over.
            f.color = {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), f.color.a};
        });
        return true;
    }
    if (k == "autosize") {
        // A string turns it on unless it is exactly "none", so "left" and "center" both give true.
        // Other values go by their truth value.
        bool on = v.isString() ? v.s != "none" : vm.toBoolean(v);
        changeField(vm, *this, [&](EditText::Field& f) { f.autoSize = on; });
        return true;
    }
    if (k == "border" || k == "multiline" || k == "wordwrap" || k == "password") {
        bool on = vm.toBoolean(v);
        changeField(vm, *this, [&](EditText::Field& f) {
            (k == "border"      ? f.border
             : k == "multiline" ? f.multiline
             : k == "wordwrap"  ? f.wordWrap
                                : f.password) = on;
        });
        return true;
    }
    if (k == "variable") {
        // Null and undefined unbind the field: bindIn passes over fields with an empty variable
        // name.
        QString name = v.isNullish() ? QString() : scriptText(vm, v);
        changeField(vm, *this, [&](EditText::Field& f) { f.variable = name; });
        return true;
    }
    auto p = parent.lock();
    if (!p) return false;
    bool handled = false;
    Rect b = e->field().bounds;
    QRectF bounds = toQt(d->p.matrix).mapRect(QRectF(b.xMin, b.yMin, b.width(), b.height()));
    p->editPlacement(depth,
                     [&](Placement& pl) { handled = setPlacementProperty(vm, pl, bounds, k, v); });
    return handled;
}

bool isClip(Object* o) {
    return dynamic_cast<ClipObject*>(o) != nullptr;
}

bool isActivation(Object* o) {
    return dynamic_cast<ActivationObject*>(o) != nullptr;
}

Timeline* timelineOf(Object* o) {
    ClipObject* c = dynamic_cast<ClipObject*>(o);
    if (!c) return nullptr;
    auto t = c->timeline.lock();
    return t.get();  // kept alive by its parent or the player while scripts run
}

// Walks up from t and puts each name in front: for b inside a, first "/b", then "/a/b". The
// topmost timeline has no parent and adds no name, so by itself it gives "/".
std::string slashPath(Timeline& t) {
    std::string path;
    std::shared_ptr<Timeline> at = t.shared_from_this();
    for (int i = 0; at && at->parent() && i <= kMaxNesting + 1; ++i) {
        const Placement* p = at->placement();
        path.insert(0, p ? p->name : std::string());
        path.insert(0, 1, '/');
        at = at->parent();
    }
    return path.empty() ? "/" : path;
}

std::string clipPath(Vm&, Object* clip) {
    Timeline* t = timelineOf(clip);
    if (!t) return "";
    std::string slash = slashPath(*t);
    std::string out = "_level0";
    if (slash == "/") return out;
    for (char c : slash) out += c == '/' ? '.' : c;
    return out;
}

// Each timeline gets at most one live script object, stored on it and returned by later calls.
// This keeps identity and stored variables stable between lookups.
Object* Vm::clipObject(Timeline& t) {
    if (Object* o = t.scriptObject()) return o;
    Object* proto = clipProto;
    // A class registered for the symbol supplies the prototype. The id is held at zero or above
    // only for the cast, and the next test rejects clips that have no symbol.
    if (Object* ctor = registeredClass(static_cast<uint16_t>(std::max(0, t.characterId()))))
        if (t.characterId() >= 0)
            if (Object* p = get(ctor, "prototype").object()) proto = p;
    ClipObject* o = make<ClipObject>(proto, t.weak_from_this());
    t.setScriptObject(o);
    return o;
}

Timeline* Vm::root() const {
    return ctx_.root;
}

// A null from means the path starts at the root. A path that ends at something other than a
// timeline gives null.
std::shared_ptr<Timeline> Vm::resolvePath(const std::string& path, Timeline* from) {
    Timeline* base = from ? from : ctx_.root;
    if (!base) return nullptr;
    return std::dynamic_pointer_cast<Timeline>(base->resolve(path));
}

// An object must be a clip, or the result is null. Other values are read as a path, where empty
// text means the current clip.
std::shared_ptr<Timeline> Vm::clipOf(const Value& v, Timeline* from) {
    if (v.isObject()) {
        Timeline* t = timelineOf(v.o);
        return t ? t->shared_from_this() : nullptr;
    }
    std::string s = toString(v);
    if (s.empty()) return from ? from->shared_from_this() : nullptr;
    return resolvePath(s, from);
}

Object* textFieldObject(Vm& vm, Timeline& parent, int depth) {
    DisplayObject* d = parent.objectAt(depth);
    if (!d) return nullptr;
    if (d->script) return d->script;
    TextFieldObject* o =
        vm.make<TextFieldObject>(vm.textFieldProto, parent.weak_from_this(), depth);
    // This link is what TextFieldObject::object() checks, so without it the new object would count
    // as gone at once.
    d->script = o;
    return o;
}

bool namedChild(Vm& vm, Timeline& t, const std::string& name, Value& out) {
    DisplayObject* obj = t.findByName(name, vm.version() >= 7);
    if (!obj) return false;
    if (obj->sprite) {
        out = Value::object(vm.clipObject(*obj->sprite));
        return true;
    }
    if (dynamic_cast<const EditText*>(obj->character.get())) {
        int depth = -1;
        // The entry does not give its depth, so it is found by comparing addresses in the display
        // list.
        for (auto& [d, o] : t.displayList())
            if (&o == obj) depth = d;
        out = Value::object(textFieldObject(vm, t, depth));
        return true;
    }
    return false;
}

// The init properties go in before the constructor so that it can read them, and onLoad runs last,
// on a finished clip.
Object* startNewClip(Vm& vm, const std::shared_ptr<Timeline>& t, Object* init) {
    if (!t) return nullptr;
    Object* o = vm.clipObject(*t);
    if (init)
        for (const std::string& k : vm.keys(init)) vm.put(o, k, vm.get(init, k));
    constructClip(vm, *t);
    vm.callHandler(*t, "onLoad");
    return o;
}

Object* duplicateClip(Vm& vm, Timeline& src, const std::string& name, double depth, Object* init) {
    auto parent = src.parent();
    const Placement* p = src.placement();
    if (!parent || !p || !std::isfinite(depth)) return nullptr;
    // Copied by value, because p belongs to the source clip and attaching changes the parent's
    // display list.
    Placement copy = *p;
    copy.name = name;
    // The test for a finite depth above makes this cast well defined. The fraction is dropped, and
    // the offset moves the clip into the script range that removeClip accepts.
    int key = static_cast<int>(std::clamp(depth, -16384.0, 2130690045.0)) + kScriptDepthOffset;
    vm.attaching = true;
    auto t = parent->attach(key, copy, src.defPtr());
    vm.attaching = false;
    return startNewClip(vm, t, init);
}

void removeClip(Vm&, Timeline& t) {
    auto parent = t.parent();
    if (!parent || t.depth() < kScriptDepthOffset) return;  // frames own the lower depths
    // The parent may hold the last reference, so t must not be used after this.
    parent->removeAt(t.depth());
}

void callFrame(Vm& vm, Timeline& t, const Value& frame) {
    std::shared_ptr<Timeline> on = t.shared_from_this();
    Value f = frame;
    if (f.isString()) {
        // Text such as "/a:5" is split at the last colon into a clip path, resolved from t, and a
        // frame.
        size_t colon = f.s.rfind(':');
        if (colon != std::string::npos) {
            on = vm.resolvePath(f.s.substr(0, colon), &t);
            f = Value::string(f.s.substr(colon + 1));
        }
    }
    if (!on) return;
    int index;
    double n = f.isString() ? stringToNumber(f.s, false) : vm.toNumber(f);
    // Script frames count from one, so 5 becomes index 4, and 0 or less becomes -1, which is
    // rejected below. Text that is not a number is looked up as a label.
    if (!std::isnan(n))
        index = static_cast<int>(std::clamp(n, 0.0, 65535.0)) - 1;
    else
        index = on->labelFrame(f.s);
    if (index < 0 || index >= on->def().framesLoaded()) return;
    // Only the frame's actions run, with the chosen clip as their target; its playhead is not
    // moved here.
    for (const ControlTag& tag : on->def().frame(index).tags)
        if (const DoAction* a = std::get_if<DoAction>(&tag)) vm.runBlock(*a, *on);
}

void constructClip(Vm& vm, Timeline& t) {
    if (t.characterId() < 0) return;
    Object* ctor = vm.registeredClass(static_cast<uint16_t>(t.characterId()));
    if (!ctor) return;
    Object* clip = vm.clipObject(t);
    Object* proto = vm.get(ctor, "prototype").object();
    // The clip's object may have been made before the class was registered, so the prototype is
    // set again here.
    if (proto) clip->proto = proto;
    vm.putHidden(clip, "__constructor__", Value::object(ctor));
    vm.call(Value::object(ctor), Value::object(clip), {}, proto);
}

// Text fields bound to a variable show its value; a field whose variable does not exist
// yet gives it the field's own text, as the player does when the field appears.
static void bindIn(Vm& vm, Timeline& t, int nesting) {
    if (nesting > kMaxNesting) return;
    if (Object* o = t.scriptObject())
        if (ClipObject* c = dynamic_cast<ClipObject*>(o); c && c->drawing.dirty)
            flushDrawing(*c, t);
    // Taken first: a setter run by the binding may change the display list.
    std::vector<int> fields;
    // Shared pointers keep the child clips alive even if a binding removes them from the list.
    // Fields are kept by depth and looked up again, since they may be gone by then.
    std::vector<std::shared_ptr<Timeline>> sprites;
    for (auto& [depth, obj] : t.displayList()) {
        if (obj.sprite) sprites.push_back(obj.sprite);
        const EditText* e = dynamic_cast<const EditText*>(obj.character.get());
        if (e && !e->field().variable.isEmpty()) fields.push_back(depth);
    }
    for (auto& sprite : sprites) bindIn(vm, *sprite, nesting + 1);
    for (int depth : fields) {
        DisplayObject* d = t.objectAt(depth);
        const EditText* e = d ? dynamic_cast<const EditText*>(d->character.get()) : nullptr;
        if (!e) continue;
        std::string var = movieText(vm, e->field().variable);
        Object* scope = vm.clipObject(t);
        // The last colon or dot splits owner from name: "_root.score" gives the path "_root" and
        // the variable "score". If the owner does not exist, the field is left alone and the next
        // call tries again.
        size_t cut = var.find_last_of(":.");
        if (cut != std::string::npos) {
            auto owner = vm.resolvePath(var.substr(0, cut), &t);
            if (!owner) continue;
            scope = vm.clipObject(*owner);
            var = var.substr(cut + 1);
        }
        Value v;
        if (!vm.getMember(scope, var, v)) {
            vm.put(scope, var, Value::string(movieText(vm, e->field().text)));
            continue;
        }
        QString text = decodeMovieText(vm.toString(v), vm.version());
        // A new layout is made only when the text differs, so repeated calls with unchanged
        // variables cost little.
        if (text != e->field().text) {
            EditText::Field f = e->field();
            f.text = text;
            t.replaceCharacter(depth, EditText::relaidOut(e->id(), std::move(f)));
        }
    }
}

void bindTexts(Vm& vm, Timeline& root) {
    bindIn(vm, root, 0);
}

}  // namespace swf::avm1
