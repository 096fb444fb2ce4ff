#pragma once

#include <QPainterPath>
#include <QRectF>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "swf/types.h"

class QPainter;

namespace swf {

struct EdgeBudget;

class Dictionary;

enum class Quality { High, Medium, Low };  // High: antialiased, smooth bitmaps; Low: neither

struct DrawOptions {
    Quality quality = Quality::High;
};

// How far drawing a character can reach: `box` in character twips, grown by `twips` under the
// drawing's scale (strokes that scale) and by `pixels` on the device (strokes that do not,
// hairlines). Only partial redrawing relies on it, so it must never fall short.
struct Extent {
    QRectF box;
    double twips = 0;
    double pixels = 0;
};

// A defined character of the dictionary. Characters are immutable once parsed, so a loader
// thread may parse them while the UI thread draws the ones already there.
class Character {
  public:
    explicit Character(uint16_t id) : id_(id) {}
    virtual ~Character() = default;
    Character(const Character&) = delete;
    Character& operator=(const Character&) = delete;

    uint16_t id() const { return id_; }

    // Draws in character twips: the painter's transform already maps them to device pixels
    // (the display list's matrices times the stage scale). `ratio` is the morph ratio 0..65535.
    // It may leave the transform and the antialiasing and smoothing hints changed; anything
    // else of the painter's state it changes it puts back itself (no save() is made for it).
    virtual void draw(QPainter& p, const ColorTransform& cx, uint16_t ratio,
                      const DrawOptions& opt) const = 0;
    // The filled area in character twips, for clip layers; empty where the kind has none.
    virtual QPainterPath outline(uint16_t /*ratio*/) const { return {}; }
    // Path elements one drawing of the character takes, for the frame's path budget; 0 for
    // kinds whose drawing holds no paths of their own size.
    virtual size_t pathElements() const { return 0; }
    virtual Rect bounds() const { return {}; }
    // Where drawing at `ratio` can reach; the declared bounds unless the kind knows better.
    virtual Extent extent(uint16_t /*ratio*/) const;

  private:
    uint16_t id_;
};

// What the character parsers may need besides the tag body.
struct ParseEnv {
    int swfVersion = 0;
    std::span<const uint8_t> jpegTables;  // the JPEGTables tag body, empty if none
    const Dictionary* dict = nullptr;     // characters defined so far (fonts, bitmaps)
    EdgeBudget* edges = nullptr;          // what the movie's shapes may still hold
};

// Result of a parser: a character, or an error text for the report. Parsers never throw.
// Both may be set: a character read in part (a shape cut short) comes with the error text.
struct ParseResult {
    std::shared_ptr<Character> character;
    std::string error;
};

}  // namespace swf
