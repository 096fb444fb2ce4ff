#include "skinfile/compactpicture.h"

#include <QList>
#include <algorithm>
#include <array>
#include <cstdint>

namespace {

constexpr int kMaxColours = 256;
constexpr int kSlots = 1024;  // an open hash of the colours seen, a quarter full at most

// The colours of an opaque picture, each with its index in the order first seen.
class Palette {
  public:
    Palette() { slots_.fill(kFree); }

    // The colour's index; -1 once there are more colours than a table holds.
    int indexOf(QRgb c) {
        if (c == last_) return lastIndex_;
        uint32_t s = (c * 2654435761u) >> 22;  // the top ten bits: 0 .. kSlots - 1
        while (slots_[s] != kFree && colours_[slots_[s]] != c) s = (s + 1) % kSlots;
        if (slots_[s] == kFree) {
            if (colours_.size() == kMaxColours) return -1;
            slots_[s] = static_cast<int16_t>(colours_.size());
            colours_.push_back(c);
        }
        last_ = c;
        lastIndex_ = slots_[s];
        return lastIndex_;
    }
    const QList<QRgb>& colours() const { return colours_; }

  private:
    static constexpr int16_t kFree = -1;
    std::array<int16_t, kSlots> slots_;
    QList<QRgb> colours_;
    QRgb last_ = 0;
    int lastIndex_ = -1;
};

// The end of the run of pixels of one colour that starts at `x`.
int runEnd(const QRgb* row, int x, int w) {
    const QRgb c = row[x];
    return static_cast<int>(std::find_if(row + x + 1, row + w, [c](QRgb p) { return p != c; }) -
                            row);
}

// Sets the bits of pixels [from, to) of a row of one bit a pixel, the first the highest.
void setBits(uchar* dst, int from, int to) {
    for (; from < to && (from & 7); ++from)
        dst[from >> 3] |= static_cast<uchar>(0x80 >> (from & 7));
    for (; from + 8 <= to; from += 8) dst[from >> 3] = 0xff;
    for (; from < to; ++from) dst[from >> 3] |= static_cast<uchar>(0x80 >> (from & 7));
}

// The colour table of `rgb` (its pixels made opaque), or none when it has too many colours.
// Skin pictures run in long rows of one colour: each run is looked up once.
bool collect(const QImage& rgb, Palette& palette) {
    const int w = rgb.width(), h = rgb.height();
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < w; x = runEnd(row, x, w))
            if (palette.indexOf(row[x] | 0xff000000u) < 0) return false;
    }
    return true;
}

QImage indexed(const QImage& rgb, Palette& palette, QImage::Format format) {
    QImage out(rgb.size(), format);
    if (out.isNull()) return rgb;
    QList<QRgb> table = palette.colours();
    if (format == QImage::Format_Mono && table.size() < 2) table.push_back(table.front());
    out.setColorTable(table);
    out.setDotsPerMeterX(rgb.dotsPerMeterX());
    out.setDotsPerMeterY(rgb.dotsPerMeterY());
    const bool bits = format == QImage::Format_Mono;
    if (bits) out.fill(0);
    const int w = rgb.width(), h = rgb.height();
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* dst = out.scanLine(y);
        for (int x = 0; x < w;) {
            const int end = runEnd(row, x, w);
            const auto index = static_cast<uchar>(palette.indexOf(row[x] | 0xff000000u));
            if (!bits)
                std::fill(dst + x, dst + end, index);
            else if (index)
                setBits(dst, x, end);
            x = end;
        }
    }
    return out;
}

}  // namespace

QImage compactPicture(const QImage& picture) {
    // Only opaque pictures: an alpha channel would have to be blended through the table.
    if (picture.format() != QImage::Format_RGB32) return picture;
    Palette palette;
    if (!collect(picture, palette)) return picture;
    return indexed(picture, palette,
                   palette.colours().size() <= 2 ? QImage::Format_Mono : QImage::Format_Indexed8);
}
