#pragma once

#include <QPainterPath>
#include <QRectF>
#include <vector>

class QBrush;
class QPainter;

namespace swf {

// A long path of many small closed outlines (the glyphs of a text) cut into runs of whole
// outlines, each with its bounds. Qt maps and flattens every element of a path before it
// clips, so a tile crossing one corner of a page of text paid for all of it; filled through
// its pieces, a tile takes only the outlines that reach it. An outline that lies wholly
// off the device winds nowhere on it, so the pixels are those of the whole path.
class PathPieces {
  public:
    PathPieces() = default;
    // `path` is the whole, kept apart; elementsPerPiece: how many path elements a piece
    // gathers (whole outlines, so one long outline makes a long piece).
    explicit PathPieces(const QPainterPath& path, int elementsPerPiece = 24);

    size_t size() const { return pieces_.size(); }

    // Fills `whole` (the path these pieces were cut from) on `p` as fillPath does.
    void fill(QPainter& p, const QPainterPath& whole, const QBrush& brush) const;

  private:
    struct Piece {
        QRectF bounds;  // control points
        QPainterPath path;
    };
    std::vector<Piece> pieces_;
    Qt::FillRule rule_ = Qt::OddEvenFill;
};

}  // namespace swf
