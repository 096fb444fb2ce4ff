#include "swf/pathpieces.h"

#include <gtest/gtest.h>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace {

// Lines of text as one winding path, with outlines that touch and overlap (a bold run over
// a thin one) and a long one across them all: what a text field's ink holds.
QPainterPath page() {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    QFont font("DejaVu Sans");
    font.setPixelSize(260);  // twips: 13 px
    for (int line = 0; line < 6; ++line)
        path.addText(17.3 + line * 31, 300.7 + line * 270, font,
                     "Wavy fjords; AVAST ffi {[||]} 0123456789 quick brown fox, jumps.");
    font.setBold(true);
    path.addText(40, 1000, font, "AWAY overlapping");
    path.addRect(10, 820, 6000, 9);
    return path;
}

// Filled through its pieces, a path gives the pixels of one fill of the whole, on every
// device over a part of it (tiles at and across its edges, off it, at a slant) and with
// every kind of brush.
TEST(PathPieces, GiveThePixelsOfOneFillOnEveryTile) {
    const QPainterPath whole = page();
    const swf::PathPieces pieces(whole, 24);
    ASSERT_GT(pieces.size(), 20u);
    QLinearGradient gradient(0, 0, 4000, 300);
    gradient.setColorAt(0, QColor(200, 0, 0, 180));
    gradient.setColorAt(1, QColor(0, 0, 200, 255));
    const QBrush brushes[] = {QColor(0, 0, 0), QColor(20, 90, 200, 140), QBrush(gradient)};
    const QTransform placements[] = {QTransform::fromScale(0.05, 0.05),
                                     QTransform::fromScale(0.07, 0.05).rotate(7)};
    const QRect tiles[] = {{0, 0, 96, 32}, {40, 17, 64, 24}, {200, 0, 64, 64}, {900, 900, 20, 20}};
    for (const QBrush& brush : brushes)
        for (const QTransform& placed : placements)
            for (const QRect& tile : tiles) {
                QImage want(tile.size(), QImage::Format_ARGB32_Premultiplied);
                QImage got = want;
                for (QImage* img : {&want, &got}) {
                    img->fill(QColor(250, 250, 240));
                    QPainter p(img);
                    p.setRenderHint(QPainter::Antialiasing);
                    p.setTransform(placed * QTransform::fromTranslate(-tile.x(), -tile.y()));
                    if (img == &want)
                        p.fillPath(whole, brush);
                    else
                        pieces.fill(p, whole, brush);
                }
                EXPECT_TRUE(got == want)
                    << "tile " << tile.x() << "," << tile.y() << " brush " << brush.style();
            }
}

}  // namespace
