#include "swf/framechanges.h"

#include <gtest/gtest.h>

namespace {

// A changed box marks, in each tile it meets, the rows it covers there across the tile's
// width; boxes in one tile widen its rows to both; the frame's edges cut them.
TEST(TileRows, ABoxMarksItsRowsInEachTileItMeets) {
    // Tiles of 256 x 64 over 600 x 150: three columns (the last 88 wide), three rows (the
    // last 22 high).
    const QSize size(600, 150);
    struct Case {
        const char* what;
        std::vector<QRect> boxes;
        std::vector<std::pair<size_t, QRect>> rows;  // every tile not named has none
    } cases[] = {
        {"inside one tile", {QRect(10, 5, 20, 10)}, {{0, QRect(0, 5, 256, 10)}}},
        {"across a column edge",
         {QRect(250, 70, 20, 4)},
         {{3, QRect(0, 70, 256, 4)}, {4, QRect(256, 70, 256, 4)}}},
        {"across a row edge",
         {QRect(520, 60, 10, 10)},
         {{2, QRect(512, 60, 88, 4)}, {5, QRect(512, 64, 88, 6)}}},
        {"two in one tile", {QRect(0, 2, 5, 3), QRect(100, 40, 5, 3)}, {{0, QRect(0, 2, 256, 41)}}},
        {"past the frame's edges", {QRect(-50, 140, 100, 100)}, {{6, QRect(0, 140, 256, 10)}}},
        {"off the frame", {QRect(700, 10, 5, 5), QRect(-9, -9, 5, 5), QRect()}, {}},
    };
    for (const Case& c : cases) {
        swf::TileRows rows(size);
        for (const QRect& b : c.boxes) rows.add(b);
        QRect around;
        for (size_t t = 0; t < 9; ++t) {
            QRect want;
            for (const auto& [tile, r] : c.rows)
                if (tile == t) want = r;
            EXPECT_EQ(rows.rows(t), want) << c.what << ", tile " << t;
            around |= want;
        }
        EXPECT_EQ(rows.box(), around) << c.what;
    }
    // Rows marked apart and put together are the rows marked at once.
    swf::TileRows a(size), b(size), both(size);
    a.add(QRect(10, 5, 20, 10));
    b.add(QRect(250, 30, 30, 60));
    both.add(QRect(10, 5, 20, 10));
    both.add(QRect(250, 30, 30, 60));
    a.add(b);
    for (size_t t = 0; t < 9; ++t) EXPECT_EQ(a.rows(t), both.rows(t)) << t;
}

}  // namespace
