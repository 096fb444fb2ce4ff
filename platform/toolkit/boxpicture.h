#pragma once

#include <QImage>
#include <QRect>

class QPainter;

namespace tk {

// The picture a picture box shows. Skins' frame pieces are as long as any screen (3840 by
// 2160 pixels) so that one picture serves every window size, and past their first few pixels
// most of them repeat one short run to their end. Such a picture is kept as its start and that
// run once (`stored`), and drawn and read as the whole picture. Any other picture is kept as
// it is.
class BoxPicture {
  public:
    BoxPicture() = default;
    // A picture kept whole.
    BoxPicture(QImage whole);  // NOLINT(google-explicit-constructor): any image is one
    // A picture `length` pixels long along `along`, of which `stored` holds the start: from
    // `repeatFrom` to its end, `stored`'s columns (rows) repeat as they are to `length`.
    // When the repeat does not fit, `stored` is kept as a whole picture of its own.
    static BoxPicture repeating(QImage stored, Qt::Orientation along, int repeatFrom, int length);

    bool isNull() const { return stored_.isNull(); }
    QSize size() const;
    int width() const { return size().width(); }
    int height() const { return size().height(); }
    bool repeats() const { return length_ > 0; }
    // The pixels kept: the whole picture, or its start and one repeat.
    const QImage& stored() const { return stored_; }
    // The whole picture's pixel at (x, y), inside it.
    QRgb pixel(int x, int y) const;
    // The whole picture, in the stored picture's format.
    QImage toImage() const;
    qint64 cacheKey() const { return stored_.cacheKey(); }
    bool operator==(const BoxPicture& other) const;

    // Draws the picture with its top-left corner at `at`, pixel for pixel as the whole picture
    // would be drawn, as far as it reaches into `area` (in the painter's coordinates).
    void draw(QPainter& p, QPoint at, const QRect& area) const;

  private:
    // The stored coordinate along the picture of the whole one's `c`.
    int storedAt(int c) const;
    void drawRuns(QPainter& p, QPoint at, const QRect& area) const;

    QImage stored_;
    Qt::Orientation along_ = Qt::Horizontal;
    int repeatFrom_ = 0;
    int length_ = 0;  // 0: kept whole
    // Made the first time the picture is drawn scaled (a HiDPI screen), and kept: a skin repaints
    // its frame pieces at every step of a resize drag.
    mutable QImage scaledFrom_;
};

}  // namespace tk
