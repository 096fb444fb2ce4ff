#pragma once

#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <vector>

#include "swf/edittext.h"

// What the two text field layouts share: the field's margins, and the outlines they make
// gathered into one path a colour.
namespace swf {

// The gap kept between a field's bounds and its text.
constexpr double kFieldGutter = 2 * kTwipsPerPixel;
// More lines than any field shows; bounds the work on a hostile text.
constexpr int kMaxFieldLines = 2000;

class InkBuilder {
  public:
    void add(const Rgba& color, const QPainterPath& path) { pathFor(color).addPath(path); }
    // An underline from x0 to x1 below `baseline` for text of `size` twips, on whole pixels
    // so that it stays one crisp line.
    void underline(double x0, double x1, double baseline, double size, const Rgba& color) {
        auto px = [](double v) { return std::round(v / kTwipsPerPixel) * kTwipsPerPixel; };
        const double thick = std::max<double>(kTwipsPerPixel, px(size / 16));
        pathFor(color).addRect(QRectF(x0, px(baseline + size * 0.08), x1 - x0, thick));
    }
    void bullet(double cx, double cy, double r, const Rgba& color) {
        pathFor(color).addEllipse(QPointF(cx, cy), r, r);
    }
    std::vector<EditText::Ink> take();

  private:
    QPainterPath& pathFor(const Rgba& color) {
        for (EditText::Ink& ink : ink_)
            if (ink.color == color) return ink.path;
        ink_.push_back({QPainterPath(), color});
        ink_.back().path.setFillRule(Qt::WindingFill);
        return ink_.back().path;
    }
    std::vector<EditText::Ink> ink_;
};

}  // namespace swf
