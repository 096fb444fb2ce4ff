#pragma once

#include <QPainterPath>
#include <memory>
#include <string>
#include <vector>

#include "swf/avm1/object.h"
#include "swf/shapecharacter.h"
#include "swf/timeline.h"

namespace swf::avm1 {

// What a clip's drawing methods have drawn so far: filled and stroked paths in twips.
struct Drawing {
    std::vector<ShapeCharacter::Layer> layers;  // one layer per fill or line style change
    QPainterPath fill, line;                    // being drawn
    bool filling = false, stroking = false;
    FillStyle fillStyle;
    LineStyle lineStyle;
    QPointF pen;
    bool dirty = false;
};

// The script object of a sprite instance (or the root): its stored variables, and the
// properties and children it reads from the timeline it stands for.
class ClipObject : public Object {
  public:
    ClipObject(Object* proto, std::weak_ptr<Timeline> timeline)
        : Object(proto), timeline(std::move(timeline)) {}
    ~ClipObject() override;
    const char* className() const override { return "MovieClip"; }
    bool getSpecial(Vm& vm, const std::string& key, Value& out) override;
    bool setSpecial(Vm& vm, const std::string& key, const Value& v) override;
    void specialKeys(Vm& vm, std::vector<std::string>& out) override;

    std::weak_ptr<Timeline> timeline;
    ClipActions events;
    Drawing drawing;
};

// A text field on a display list, found by its depth there.
class TextFieldObject : public Object {
  public:
    TextFieldObject(Object* proto, std::weak_ptr<Timeline> parent, int depth)
        : Object(proto), parent(std::move(parent)), depth(depth) {}
    const char* className() const override { return "TextField"; }
    bool getSpecial(Vm& vm, const std::string& key, Value& out) override;
    bool setSpecial(Vm& vm, const std::string& key, const Value& v) override;
    DisplayObject* object();  // null once the field is gone

    std::weak_ptr<Timeline> parent;
    int depth;
};

bool isClip(Object* o);
bool isActivation(Object* o);
Timeline* timelineOf(Object* o);             // the live timeline of a clip object
std::string clipPath(Vm& vm, Object* clip);  // "_level0.a.b"
std::string slashPath(Timeline& t);          // "/a/b"
Object* textFieldObject(Vm& vm, Timeline& parent, int depth);
// A child of `t` by instance name as a script object: clips and text fields.
bool namedChild(Vm& vm, Timeline& t, const std::string& name, Value& out);

// Makes a copy of `src` beside it and starts it; its script object, or null.
Object* duplicateClip(Vm& vm, Timeline& src, const std::string& name, double depth,
                      Object* init = nullptr);
// Starts a clip a script has just made: the init object's properties, its class's
// constructor, its load handler. Returns its script object (null for no clip).
Object* startNewClip(Vm& vm, const std::shared_ptr<Timeline>& t, Object* init);
void removeClip(Vm& vm, Timeline& t);
void callFrame(Vm& vm, Timeline& t, const Value& frame);
// Runs the registered class's constructor on a new instance of its symbol.
void constructClip(Vm& vm, Timeline& t);
void bindTexts(Vm& vm, Timeline& root);

// Geometry of clips in twips.
QTransform worldTransform(const Timeline& t);
QRectF boundsOf(const Timeline& t, const QTransform& to);  // of everything drawn on t
void setMatrixParts(Matrix& m, double xscale, double yscale, double rotationDeg);
void matrixParts(const Matrix& m, double& xscale, double& yscale, double& rotationDeg);

// The drawing methods' shape, built when the drawing changed.
void flushDrawing(ClipObject& clip, Timeline& t);

}  // namespace swf::avm1
