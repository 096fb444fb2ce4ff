#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QRect>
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
    uint64_t key = 0;      // the display object's, unique
    uint32_t version = 0;  // the display object's change count beyond its placement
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
};

// The render traversal: flattens a display list tree into draw items (matrices
// concatenated, colour transforms composed, clip layers turned into clip paths), and
// paints a snapshot into an image stretched to fill it exactly.
class Stage {
  public:
    static void collect(const Timeline& root, FrameSnapshot& out);
    // Fills `target` with the background, then draws the items scaled from the movie's stage
    // to the whole image (its aspect ratio is not kept).
    static void paint(const FrameSnapshot& snap, QImage& target, Quality quality);

    // Frames are drawn tile by tile, each under a clip of its own rectangle: Qt's raster
    // engine starts its spans, and with them the steps of gradients and transformed
    // bitmaps, where the clip lets them, so a pixel only comes out the same when it is
    // drawn under the same clip. Drawing a frame on one thread or on many, whole or only
    // its changed tiles, therefore gives the same pixels.
    static std::vector<QRect> tiles(QSize size);
    // Draws one tile of `target`: the background, then the items whose drawn bounds
    // (`bounds`, one per item) meet it. Other pixels are left as they are.
    static void paintTile(const FrameSnapshot& snap, QImage& target, Quality quality,
                          const QRect& tile, const std::vector<QRect>& bounds);
    // Every item's drawn bounds on an image of `size`.
    static std::vector<QRect> boundsOf(const FrameSnapshot& snap, QSize size);
    // The movie's stage in twips to the pixels of an image of `size`.
    static QTransform toDevice(const FrameSnapshot& snap, QSize size);
};

// Device pixels that drawing `item` under `toDevice` may change: its character's extent, its
// strokes and antialiased edge, cut to its clip. The one place that says how far an object
// draws; partial redrawing trusts it, so it may be larger than needed but never smaller.
QRect drawnBounds(const DrawItem& item, const QTransform& toDevice, const FrameSnapshot& snap);

// Child colour transform under a parent's: parent(child(colour)).
ColorTransform compose(const ColorTransform& parent, const ColorTransform& child);

}  // namespace swf
