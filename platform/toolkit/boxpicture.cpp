#include "platform/toolkit/boxpicture.h"

#include <QPainter>
#include <cmath>
#include <cstring>

namespace tk {

namespace {

// Copies pixel `from` of a row of one bit a pixel to pixel `to`, the first pixel the highest
// bit (Format_Mono) or the lowest (Format_MonoLSB).
void copyBit(uchar* row, int from, int to, bool lsb) {
    const int fromShift = lsb ? (from & 7) : 7 - (from & 7);
    const int toShift = lsb ? (to & 7) : 7 - (to & 7);
    const auto bit = static_cast<uchar>(1u << toShift);
    if ((row[from >> 3] >> fromShift) & 1)
        row[to >> 3] |= bit;
    else
        row[to >> 3] &= static_cast<uchar>(~bit);
}

// Whether drawing through `p` puts each picture pixel on one device pixel, whole pixels apart.
bool unscaled(const QPainter& p) {
    const QTransform t = p.deviceTransform();
    return t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) &&
           t.dy() == std::floor(t.dy());
}

}  // namespace

BoxPicture::BoxPicture(QImage whole) : stored_(std::move(whole)) {}

BoxPicture BoxPicture::repeating(QImage stored, Qt::Orientation along, int repeatFrom, int length) {
    const int kept = along == Qt::Horizontal ? stored.width() : stored.height();
    BoxPicture p(std::move(stored));
    if (p.isNull() || repeatFrom < 0 || repeatFrom >= kept || length <= kept) return p;
    p.along_ = along;
    p.repeatFrom_ = repeatFrom;
    p.length_ = length;
    return p;
}

QSize BoxPicture::size() const {
    if (!repeats()) return stored_.size();
    return along_ == Qt::Horizontal ? QSize(length_, stored_.height())
                                    : QSize(stored_.width(), length_);
}

int BoxPicture::storedAt(int c) const {
    const int kept = along_ == Qt::Horizontal ? stored_.width() : stored_.height();
    if (!repeats() || c < kept) return c;
    return repeatFrom_ + (c - repeatFrom_) % (kept - repeatFrom_);
}

QRgb BoxPicture::pixel(int x, int y) const {
    return along_ == Qt::Horizontal ? stored_.pixel(storedAt(x), y) : stored_.pixel(x, storedAt(y));
}

QImage BoxPicture::toImage() const {
    if (!repeats()) return stored_;
    QImage whole(size(), stored_.format());
    if (whole.isNull()) return {};
    whole.setColorTable(stored_.colorTable());
    whole.setDotsPerMeterX(stored_.dotsPerMeterX());
    whole.setDotsPerMeterY(stored_.dotsPerMeterY());
    const int run = (along_ == Qt::Horizontal ? stored_.width() : stored_.height()) - repeatFrom_;
    if (along_ == Qt::Vertical) {
        const auto bytes = size_t(stored_.bytesPerLine());
        for (int y = 0; y < length_; ++y)
            std::memcpy(whole.scanLine(y), stored_.constScanLine(storedAt(y)), bytes);
        return whole;
    }
    const int depth = stored_.depth();
    const auto keptBytes = size_t(stored_.bytesPerLine());
    for (int y = 0; y < whole.height(); ++y) {
        uchar* row = whole.scanLine(y);
        std::memcpy(row, stored_.constScanLine(y), keptBytes);
        if (depth % 8 == 0) {
            // Each run copied from the one before it, which is already in place.
            const int bpp = depth / 8;
            for (int x = stored_.width(); x < length_; x += run)
                std::memcpy(row + size_t(x) * bpp, row + size_t(x - run) * bpp,
                            size_t(std::min(run, length_ - x)) * bpp);
        } else {
            const bool lsb = stored_.format() == QImage::Format_MonoLSB;
            for (int x = stored_.width(); x < length_; ++x) copyBit(row, x - run, x, lsb);
        }
    }
    return whole;
}

bool BoxPicture::operator==(const BoxPicture& other) const {
    if (size() != other.size()) return false;
    if (along_ == other.along_ && repeatFrom_ == other.repeatFrom_ && length_ == other.length_)
        return stored_ == other.stored_;
    return toImage() == other.toImage();
}

void BoxPicture::draw(QPainter& p, QPoint at, const QRect& area) const {
    if (isNull()) return;
    if (!repeats()) {
        p.drawImage(at, stored_);
        return;
    }
    // Scaled, smoothed or not, pixels near a run's ends would be taken from beside it: only
    // the whole picture draws as the whole picture.
    if (!unscaled(p)) {
        if (scaledFrom_.isNull()) scaledFrom_ = toImage();
        p.drawImage(at, scaledFrom_);
        return;
    }
    drawRuns(p, at, area);
}

// The stored picture, then its repeating run once after another, each only where it meets
// `area`.
void BoxPicture::drawRuns(QPainter& p, QPoint at, const QRect& area) const {
    const QRect shown = QRect(at, size()) & area;
    if (shown.isEmpty()) return;
    const bool across = along_ == Qt::Horizontal;
    const int kept = across ? stored_.width() : stored_.height();
    const int run = kept - repeatFrom_;
    const int origin = across ? at.x() : at.y();
    const int from = (across ? shown.left() : shown.top()) - origin;
    const int to = (across ? shown.right() : shown.bottom()) + 1 - origin;
    if (from < kept) p.drawImage(at, stored_);
    // The first run that reaches `from`, and on until `to`.
    int start = kept + std::max(0, (from - kept) / run * run);
    for (; start < std::min(to, length_); start += run) {
        const int n = std::min(run, length_ - start);
        if (across)
            p.drawImage(QPoint(at.x() + start, at.y()), stored_,
                        QRect(repeatFrom_, 0, n, stored_.height()));
        else
            p.drawImage(QPoint(at.x(), at.y() + start), stored_,
                        QRect(0, repeatFrom_, stored_.width(), n));
    }
}

}  // namespace tk
