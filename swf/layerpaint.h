#pragma once

#include <QPainter>
#include <QRect>
#include <QTransform>
#include <vector>

#include "swf/layercache.h"
#include "swf/stage.h"

namespace swf {

// What drawing a list of items needs besides the painter.
struct PaintContext {
    QTransform base;  // stage twips to the painter's device pixels
    QRect area;       // the device pixels wanted: the whole device or a part of it
    // Where the device's top left lies in the frame (a tile's device is the tile alone), and
    // stage twips to frame pixels: `base` is that moved by -origin. Frame-wide things (the
    // shared layers, `bounds`) are in frame pixels.
    QPoint origin;
    QTransform frameBase;
    double scaleX = 1, scaleY = 1;  // device pixels a movie pixel, for filter sizes
    DrawOptions opt;
    const std::vector<QPainterPath>* clips = nullptr;
    bool inLayer = false;  // drawing into a group's layer (alpha and erase act on it)
    // Layers made once for the whole frame (`frame`, device pixels) and shared by its tiles;
    // null where items are drawn into something else than the frame itself.
    LayerCache* layers = nullptr;
    QRect frame;
    // What filters may still spend (swf/filters.h); null: no limit.
    int64_t* filterBudget = nullptr;
    // The frame pixels each item may change, when known: items that miss `area` are
    // passed over. For the list given to paintItems only, not a group's own.
    const std::vector<QRect>* bounds = nullptr;
};

// Filters of one frame may sweep over as many pixels as this many sweeps of the whole frame.
constexpr int64_t kFilterSweepsPerFrame = 200;

// Draws items back to front: characters directly, groups through a layer of their own.
void paintItems(QPainter& p, const std::vector<DrawItem>& items, const PaintContext& ctx);

}  // namespace swf
