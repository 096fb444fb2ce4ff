#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QRect>
#include <QTransform>
#include <memory>
#include <vector>

#include "swf/character.h"
#include "swf/effects.h"
#include "swf/layercache.h"
#include "swf/types.h"

namespace swf {

class Timeline;

struct DrawGroup;

// One character to draw: its transform from character twips to stage twips, its colour
// transform composed down the sprite tree, and the clip it is drawn under. A group item
// draws an object into a layer of its own instead (filters, blend modes).
struct DrawItem {
    std::shared_ptr<const Character> character;  // null for a group
    QTransform transform;
    ColorTransform cx;  // a group's applies to its finished layer
    uint16_t ratio = 0;
    int clip = -1;  // index into FrameSnapshot::clips, -1: none
    std::shared_ptr<const DrawGroup> group;
    QPainterPath cell;  // stage twips; not empty: one cell of a nine-slice sprite, drawn only there
    uint64_t key = 0;   // the display object's, unique; 0: made afresh for each frame
};

// An object drawn into a layer of its own: its items (colour transforms relative to the
// layer, clips as in the frame), then its filters, and the layer blended over what lies
// below by its blend mode.
struct DrawGroup {
    std::vector<DrawItem> items;  // back to front
    Effects effects;
    QRectF bounds;  // stage twips: the items' drawn bounds
};

// Where an item can change pixels, in stage twips: its character's extent under its
// transform (strokes included), or a group's items grown by what its filters draw around
// them; and `pixel` more on every side, the size of a device pixel in stage twips, for
// hairlines and antialiased edges. The one place that says how far an object draws: partial
// redrawing trusts it, so it may be larger than needed but never smaller.
QRectF drawnBounds(const DrawItem& item, double pixel = kTwipsPerPixel);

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
    // Its groups' finished layers, made once whichever tile needs them first.
    std::shared_ptr<LayerCache> layers = std::make_shared<LayerCache>();
};

// Items' drawn bounds (drawnBounds) in the device pixels of an image of one size, cut to their
// clips: what partial redrawing and the tiles go by.
class DeviceBounds {
  public:
    DeviceBounds(const FrameSnapshot& snap, QSize size);
    QRect of(const DrawItem& item) const;

  private:
    const FrameSnapshot& snap_;
    QTransform device_;
    double pixel_;  // a device pixel in stage twips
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
    // With `area` (device pixels) only the tiles that meet it are drawn, with the same
    // pixels there as a whole frame has.
    static void paint(const FrameSnapshot& snap, QImage& target, Quality quality,
                      const QRect& area = {});

    // Frames are drawn tile by tile, each under a clip of its own rectangle: Qt's raster
    // engine starts its spans, and with them the steps of gradients and transformed
    // bitmaps, where the clip lets them, so a pixel only comes out the same when it is
    // drawn under the same clip. Drawing a frame on one thread or on many, whole or only
    // its changed tiles, therefore gives the same pixels.
    static std::vector<QRect> tiles(QSize size);
    // Tiles this size cut the frame: large enough that an object seldom spans many, small
    // enough that a moving one redraws little and the threads share the work evenly.
    static constexpr int kTileWidth = 256, kTileHeight = 64;
    // Calls f(i) for each tile (tiles(size)[i]) that meets `area`, in order.
    template <class F>
    static void forTilesMeeting(QSize size, const QRect& area, F&& f) {
        const QRect r = area & QRect(QPoint(0, 0), size);
        if (r.isEmpty()) return;
        const int columns = (size.width() + kTileWidth - 1) / kTileWidth;
        for (int row = r.top() / kTileHeight; row <= r.bottom() / kTileHeight; ++row)
            for (int col = r.left() / kTileWidth; col <= r.right() / kTileWidth; ++col)
                f(static_cast<size_t>(row) * static_cast<size_t>(columns) +
                  static_cast<size_t>(col));
    }
    // Draws one tile of `target`: the background, then the items whose drawn bounds
    // (`bounds`, one per item) meet it. Other pixels are left as they are. With `rows`, only
    // the upper part of the tile that holds them (rowsToDraw) is drawn, with the pixels the
    // whole tile has there: Qt rasterises over that part alone, and the items below it
    // are passed over.
    static void paintTile(const FrameSnapshot& snap, QImage& target, Quality quality,
                          const QRect& tile, const std::vector<QRect>& bounds,
                          const QRect& rows = {});
    static QRect rowsToDraw(const QRect& tile, const QRect& rows, const std::vector<QRect>& bounds);
    // Every item's drawn bounds on an image of `size`, in device pixels, cut to its clip.
    static std::vector<QRect> boundsOf(const FrameSnapshot& snap, QSize size);
    // The movie's stage in twips to the pixels of an image of `size`.
    static QTransform toDevice(const FrameSnapshot& snap, QSize size);
};

// Child colour transform under a parent's: parent(child(colour)).
ColorTransform compose(const ColorTransform& parent, const ColorTransform& child);

}  // namespace swf
