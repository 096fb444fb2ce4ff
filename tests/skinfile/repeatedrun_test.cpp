#include "skinfile/repeatedrun.h"

#include <QPainter>
#include <functional>

#include <gtest/gtest.h>

#include "skinfile/compactpicture.h"

namespace {

struct Piece {
    const char* name;
    QSize size;
    int head;    // lines (columns of a wide piece, rows of a tall one) of their own
    int period;  // then lines repeating every `period` to the end
    int colours;
    bool lastDiffers = false;  // the very last line changed
    bool translucent = false;
    QImage::Format form = QImage::Format_RGB32;  // as decoded: 8 and 1-bit bitmaps too
};

// A frame piece as skins draw them: a start of its own, then a pattern repeating along it,
// of `colours` colours that differ across it too.
QImage pieceOf(const Piece& c) {
    const bool wide = c.size.width() >= c.size.height();
    const int n = wide ? c.size.width() : c.size.height();
    QImage img(c.size, c.translucent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const int along = wide ? x : y, across = wide ? y : x;
            int line = along < c.head ? along : c.head + (along - c.head) % c.period;
            if (c.lastDiffers && along == n - 1) line = c.head + c.period;
            const int i = (line * 7 + across * 3) % c.colours;
            img.setPixel(x, y,
                         qRgba(i % 256, 40 + i / 256 * 50, 255 - i % 256,
                               c.translucent ? 100 + i % 100 : 255));
        }
    return c.form == QImage::Format_RGB32 ? img : img.convertToFormat(c.form);
}

// Drawn over a window background into `area` (clipped to it), with the picture's corner at
// `at`: through a plain painter, one scaled twice as a whole-ratio screen does and one scaled
// smoothly by 1.5.
QImage drawnInto(QSize canvasSize, QPoint at, const QRect& area, qreal scale,
                 const std::function<void(QPainter&)>& draw) {
    QImage canvas(canvasSize * scale, QImage::Format_RGB32);
    canvas.fill(Qt::darkCyan);
    QPainter p(&canvas);
    p.scale(scale, scale);
    p.setRenderHint(QPainter::SmoothPixmapTransform, scale != int(scale));
    p.setClipRect(area);
    p.translate(at);
    draw(p);
    return canvas;
}

// Each piece is kept as its start and one run when it repeats, whole when it does not, and
// draws as it drew whole (its compact form, as the skin showed it), wherever a box cuts it.
TEST(RepeatedRun, RepeatingPiecesAreKeptShortAndDrawAsTheWholeOnesDid) {
    const Piece pieces[] = {
        {"top strip", {3840, 32}, 26, 1, 40},
        {"track", {3840, 16}, 3, 3, 2},
        {"column side", {26, 2160}, 32, 5, 40},
        {"long pattern", {1000, 10}, 0, 70, 300},
        {"translucent", {3840, 6}, 5, 2, 30, false, true},
        {"last column differs", {3840, 8}, 10, 1, 40, true},
        {"no repeat", {6, 2160}, 2160, 1, 2160 * 7},
        {"short", {100, 20}, 90, 1, 40},
        {"8-bit bitmap", {3840, 16}, 7, 4, 40, false, false, QImage::Format_Indexed8},
        {"1-bit bitmap", {3840, 16}, 7, 4, 2, false, false, QImage::Format_Mono},
    };
    for (const Piece& c : pieces) {
        SCOPED_TRACE(c.name);
        const QImage original = pieceOf(c);
        const QImage before = compactPicture(original);
        const tk::BoxPicture kept = keptPicture(original);
        const bool wide = original.width() >= original.height();
        const int n = wide ? original.width() : original.height();
        const bool repeats = !c.lastDiffers && c.head + RepeatedRun::kMinRun <= n / 2 &&
                             c.form != QImage::Format_Mono;
        ASSERT_EQ(kept.repeats(), repeats);
        EXPECT_EQ(kept.size(), original.size());
        EXPECT_EQ(kept.toImage(), before);
        if (repeats) {
            EXPECT_EQ(kept.stored().format(), before.format());
            EXPECT_LE((wide ? kept.stored().width() : kept.stored().height()),
                      c.head + RepeatedRun::kMinRun + c.period);
        }
        // Boxes of the window's sizes, cutting the runs anywhere, the picture at the box's
        // corner and moved off it.
        const int lengths[] = {1, c.head + 1, 859, 862, n - 1, n + 5};
        for (int length : lengths)
            for (QPoint at : {QPoint(0, 0), QPoint(-37, 3)})
                for (qreal scale : {1.0, 2.0, 1.5}) {
                    if (scale != 1 && length > 862) continue;
                    SCOPED_TRACE(testing::Message() << length << " at " << at.x() << " x" << scale);
                    const QSize canvas = wide ? QSize(length, original.height() + 4)
                                              : QSize(original.width() + 4, length);
                    const QRect area(QPoint(1, 1), canvas - QSize(1, 1));
                    const QRect local = area.translated(-at);
                    EXPECT_EQ(drawnInto(canvas, at, area, scale,
                                        [&](QPainter& p) { kept.draw(p, QPoint(0, 0), local); }),
                              drawnInto(canvas, at, area, scale,
                                        [&](QPainter& p) { p.drawImage(0, 0, before); }));
                }
    }
}

}  // namespace
