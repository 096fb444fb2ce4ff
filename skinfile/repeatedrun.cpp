#include "skinfile/repeatedrun.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

#include "skinfile/compactpicture.h"

namespace {

// The picture's lines across its length (its columns for a wide one, its rows for a tall one),
// compared by a hash of each first and then pixel for pixel. Lines are numbered from the far
// end: the far end is what repeats.
class Lines {
  public:
    Lines(const QImage& picture, Qt::Orientation along)
        : picture_(picture),
          wide_(along == Qt::Horizontal),
          bpp_(picture.depth() / 8),
          count_(wide_ ? picture.width() : picture.height()),
          hashes_(static_cast<size_t>(count_), 2166136261u) {
        // Row by row, for the columns: the picture is read in the order it lies in memory.
        const auto lineBytes = size_t(picture_.width()) * size_t(bpp_);
        for (int y = 0; y < picture_.height(); ++y) {
            const uchar* row = picture_.constScanLine(y);
            if (!wide_) {
                hashes_[size_t(y)] = static_cast<uint32_t>(std::hash<std::string_view>()(
                    std::string_view(reinterpret_cast<const char*>(row), lineBytes)));
                continue;
            }
            for (int x = 0; x < count_; ++x)
                for (int b = 0; b < bpp_; ++b)
                    hashes_[size_t(x)] = (hashes_[size_t(x)] ^ row[x * bpp_ + b]) * 16777619u;
        }
    }

    int count() const { return count_; }

    // Whether the i-th and j-th lines from the far end hold the same pixels.
    bool same(int i, int j) const {
        const int a = count_ - 1 - i, b = count_ - 1 - j;
        if (hashes_[size_t(a)] != hashes_[size_t(b)]) return false;
        if (!wide_)
            return std::memcmp(picture_.constScanLine(a), picture_.constScanLine(b),
                               size_t(picture_.width()) * size_t(bpp_)) == 0;
        for (int y = 0; y < picture_.height(); ++y) {
            const uchar* row = picture_.constScanLine(y);
            if (std::memcmp(row + a * bpp_, row + b * bpp_, size_t(bpp_)) != 0) return false;
        }
        return true;
    }

  private:
    const QImage& picture_;
    bool wide_;
    int bpp_;
    int count_;
    std::vector<uint32_t> hashes_;  // FNV-1a, a column's bytes from its top
};

// For each count k of lines from the far end, the length of the longest run of them that
// also starts them (the prefix function): those k lines repeat every k - that length.
std::vector<int> bordersFromTheEnd(const Lines& lines) {
    const int n = lines.count();
    std::vector<int> border(static_cast<size_t>(n), 0);
    for (int j = 1; j < n; ++j) {
        int k = border[size_t(j - 1)];
        while (k > 0 && !lines.same(j, k)) k = border[size_t(k - 1)];
        if (lines.same(j, k)) ++k;
        border[size_t(j)] = k;
    }
    return border;
}

// The picture's first `length` columns (rows), on its own pixels.
QImage startOf(const QImage& picture, Qt::Orientation along, int length) {
    const bool wide = along == Qt::Horizontal;
    // Compacted straight from the decoded pixels; copied only when it stays as it is.
    const QImage view(picture.constBits(), wide ? length : picture.width(),
                      wide ? picture.height() : length, picture.bytesPerLine(), picture.format());
    QImage start = compactPicture(view);
    if (start.constBits() == view.constBits()) return view.copy();
    start.setDotsPerMeterX(picture.dotsPerMeterX());
    start.setDotsPerMeterY(picture.dotsPerMeterY());
    return start;
}

}  // namespace

std::optional<RepeatedRun> findRepeatedRun(const QImage& picture) {
    if (picture.isNull() || picture.depth() % 8 != 0) return std::nullopt;
    const Qt::Orientation along =
        picture.width() >= picture.height() ? Qt::Horizontal : Qt::Vertical;
    const Lines lines(picture, along);
    const std::vector<int> border = bordersFromTheEnd(lines);
    const int n = lines.count();
    // The far k lines repeat from n - k on; the run is whole periods, at least kMinRun.
    RepeatedRun best{along, 0, n};
    for (int k = 1; k <= n; ++k) {
        const int period = k - border[size_t(k - 1)];
        const int run = (RepeatedRun::kMinRun + period - 1) / period * period;
        if (n - k + run < best.kept) best = {along, n - k, n - k + run};
    }
    if (best.kept > n / 2) return std::nullopt;
    return best;
}

tk::BoxPicture keptPicture(const QImage& decoded) {
    const std::optional<RepeatedRun> r = findRepeatedRun(decoded);
    if (!r) return compactPicture(decoded);
    return tk::BoxPicture::repeating(
        startOf(decoded, r->along, r->kept), r->along, r->from,
        r->along == Qt::Horizontal ? decoded.width() : decoded.height());
}
