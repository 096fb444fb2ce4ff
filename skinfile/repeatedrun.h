#pragma once

#include <QImage>
#include <optional>

#include "platform/toolkit/boxpicture.h"

// A long picture whose columns (rows) from `from` on repeat a run of them to its end, as a
// skin's frame pieces do past their first few pixels: its first `kept` columns (rows) hold
// the start and the run, at least kMinRun long, so that it draws in few pieces.
struct RepeatedRun {
    static constexpr int kMinRun = 64;
    Qt::Orientation along;
    int from;
    int kept;
};

// The repeat along the picture's longer side, found by comparing its pixels exactly, when
// keeping only its start and run takes at most half the picture. None for pictures of less
// than a byte a pixel.
std::optional<RepeatedRun> findRepeatedRun(const QImage& picture);

// A decoded skin picture as a picture box keeps it: its start and run when it repeats, in the
// smallest form that draws its pixels (compactPicture).
tk::BoxPicture keptPicture(const QImage& decoded);
