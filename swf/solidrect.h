#pragma once

#include <QPainter>
#include <QRectF>

#include "swf/character.h"
#include "swf/paint.h"

namespace swf {

// A rectangle of one colour, made by the stage itself (a cached object's opaque background),
// never defined by a movie.
class SolidRect : public Character {
  public:
    SolidRect(const QRectF& rect, Rgba color) : Character(0), rect_(rect), color_(color) {}

    void draw(QPainter& p, const ColorTransform& cx, uint16_t, const DrawOptions&) const override {
        p.fillRect(rect_, transformColor(color_, cx));
    }
    Rect bounds() const override {
        QRect r = rect_.toAlignedRect();
        return {r.left(), r.right() + 1, r.top(), r.bottom() + 1};
    }

  private:
    QRectF rect_;
    Rgba color_;
};

}  // namespace swf
