#pragma once

#include <QImage>

#include "swf/effects.h"

namespace swf {

// Applies `filters` in list order to `layer` (premultiplied ARGB32, the object drawn alone
// on transparent pixels), each taking the result of the one before. Sizes and distances are
// scaled by `scaleX` x `scaleY` device pixels a movie pixel. The layer keeps its size: it must
// already have room for what the filters draw around the object (filterReach).
// `budget` (null: no limit) counts what may still be spent, in sweeps over a pixel: each
// filter takes its cost from it, and those it cannot pay for are left out, so a hostile
// movie cannot make a frame take minutes.
void applyFilters(QImage& layer, const FilterList& filters, double scaleX, double scaleY,
                  int64_t* budget = nullptr);

}  // namespace swf
