#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QTransform>
#include <memory>
#include <vector>

#include "swf/character.h"
#include "swf/types.h"

namespace swf {

class Timeline;

// One character to draw: its transform from character twips to stage twips, its colour
// transform composed down the sprite tree, and the clip it is drawn under.
struct DrawItem {
    std::shared_ptr<const Character> character;
    QTransform transform;
    ColorTransform cx;
    uint16_t ratio = 0;
    int clip = -1;  // index into FrameSnapshot::clips, -1: none
};

// Everything needed to draw one frame, detached from the live display list: characters are
// shared and immutable, so a snapshot can be painted on another thread while the timeline
// moves on.
struct FrameSnapshot {
    bool hasMovie = false;
    Rect frame;  // the movie's stage in twips
    QColor background = Qt::black;
    std::vector<DrawItem> items;      // back to front
    std::vector<QPainterPath> clips;  // stage twips
    // The frame's path budget was spent: the items and clip layers past it were left out.
    bool pathsCut = false;
};

// The render traversal: flattens a display list tree into draw items (matrices
// concatenated, colour transforms composed, clip layers turned into clip paths), and
// paints a snapshot into an image stretched to fill it exactly.
class Stage {
  public:
    // Path elements one frame may draw and clip with: a movie placing a large shape many
    // times, or masking with a sprite of many of them, would otherwise build and stroke
    // paths without end. Items past it are left out of the snapshot.
    static constexpr size_t kFramePathElements = size_t{1} << 20;

    static void collect(const Timeline& root, FrameSnapshot& out);
    // Fills `target` with the background, then draws the items scaled from the movie's stage
    // to the whole image (its aspect ratio is not kept).
    static void paint(const FrameSnapshot& snap, QImage& target, Quality quality);
};

// Child colour transform under a parent's: parent(child(colour)).
ColorTransform compose(const ColorTransform& parent, const ColorTransform& child);

}  // namespace swf
