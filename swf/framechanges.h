#pragma once

#include <QPainterPath>
#include <QRect>
#include <QTransform>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "swf/renderpool.h"
#include "swf/stage.h"

namespace swf {

// What an item looked like when drawn, to compare the next frame's with.
struct DrawnItem {
    uint64_t key;
    const Character* character;
    QTransform transform;
    ColorTransform cx;
    uint16_t ratio;
    QPainterPath clip, cell;
    QRect bounds;
    // A group's own items and effects.
    std::shared_ptr<const DrawGroup> group;
    std::vector<DrawnItem> inner;
};

// Every item of `snap` as it is drawn over `bounds` (one per item, device pixels).
std::vector<DrawnItem> describe(const FrameSnapshot& snap, const std::vector<QRect>& bounds);

// Per tile of a frame (Stage::tiles), the rows to draw again across the tile's whole width:
// a small change redraws the rows it covers in each tile it meets, which give the pixels of
// the whole tile there.
class TileRows {
  public:
    TileRows() = default;
    explicit TileRows(QSize size);

    // Marks the rows of `box` (device pixels) in every tile it meets.
    void add(const QRect& box);
    void add(const TileRows& other);
    // Tile t's rows to draw, as wide as the tile; empty when none.
    QRect rows(size_t t) const;
    // Around every row marked.
    QRect box() const;

  private:
    QSize size_;
    int columns_ = 0;
    std::vector<std::pair<int, int>> spans_;  // per tile, top and bottom; none while top > bottom
};

// A frame's items against the frame drawn before (`before`; null when the frame is drawn
// whole): their drawn bounds, the tile rows where they look different, and what drawing
// each tile whole costs. Worked out on the caller and on the crew's threads as they come
// up, so the threads that draw the frame are already there when it is known.
class FrameChanges {
  public:
    // `tiles`: Stage::tiles(size).
    FrameChanges(const FrameSnapshot& snap, QSize size, const std::vector<QRect>& tiles,
                 const std::vector<DrawnItem>* before, RenderPool::Crew& crew);

    // One per item, device pixels.
    const std::vector<QRect>& bounds() const { return bounds_; }
    // The rows that differ from the frame before: the old and new bounds of every item that
    // looks different, came, went or changed its place in the stacking order.
    const TileRows& changed() const { return changed_; }
    // What drawing each tile's `rows` costs, in pixels drawn: the rows' own and those of
    // every item over them, a few more for each item's set-up.
    std::vector<int64_t> work(const std::vector<QRect>& rows) const;

  private:
    // What the survey found of an item at the place it had in the frame before.
    enum Place : uint8_t { kElsewhere, kSame, kChanged };
    void survey(const FrameSnapshot& snap, const std::vector<DrawnItem>* before,
                RenderPool::Crew& crew);
    // What the survey left: items that moved in the stacking order, came or went.
    void settle(const FrameSnapshot& snap, const std::vector<DrawnItem>& before);

    QSize size_;
    const std::vector<QRect>& tiles_;
    std::vector<QRect> bounds_;
    std::vector<uint8_t> places_;
    TileRows changed_;
    std::vector<int64_t> wholeWork_;  // per tile, its items' share of drawing it whole
};

}  // namespace swf
