#include "skinfile/repeatedrun.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

#include "skinfile/compactpicture.h"

namespace {

// A hash of each of the picture's lines across its length (its columns for a wide picture,
// its rows for a tall one), counted from the far end, which is where it repeats.
class Lines {
  public:
    Lines(const QImage& picture, Qt::Orientation along)
        : count_(along == Qt::Horizontal ? picture.width() : picture.height()),
          hashes_(static_cast<size_t>(count_), 2166136261u) {
        const int bpp = picture.depth() / 8;
        const auto lineBytes = size_t(picture.width()) * size_t(bpp);
        // Row by row, for the columns too: the picture is read in the order it lies in memory.
        for (int y = 0; y < picture.height(); ++y) {
            const uchar* row = picture.constScanLine(y);
            if (along == Qt::Vertical)
                hashes_[size_t(y)] = static_cast<uint32_t>(std::hash<std::string_view>()(
                    std::string_view(reinterpret_cast<const char*>(row), lineBytes)));
            else if (bpp == 4)
                mixIn(reinterpret_cast<const uint32_t*>(row), 1);
            else
                mixIn(row, bpp);
        }
    }

    int count() const { return count_; }
    // Whether the i-th and j-th lines from the far end look alike: the same for the same
    // pixels, and now and then for others too.
    bool alike(int i, int j) const {
        return hashes_[size_t(count_ - 1 - i)] == hashes_[size_t(count_ - 1 - j)];
    }

  private:
    // FNV-1a, each column's pixels from the top.
    template <typename Unit>
    void mixIn(const Unit* row, int units) {
        for (int x = 0; x < count_; ++x)
            for (int b = 0; b < units; ++b)
                hashes_[size_t(x)] = (hashes_[size_t(x)] ^ row[x * units + b]) * 16777619u;
    }

    int count_;
    std::vector<uint32_t> hashes_;
};

// For each count k of lines from the far end, the longest run of them that also ends the k
// (the prefix function): those k lines repeat every k less that many.
std::vector<int> bordersFromTheEnd(const Lines& lines) {
    const int n = lines.count();
    std::vector<int> border(static_cast<size_t>(n), 0);
    for (int j = 1; j < n; ++j) {
        int k = border[size_t(j - 1)];
        while (k > 0 && !lines.alike(j, k)) k = border[size_t(k - 1)];
        if (lines.alike(j, k)) ++k;
        border[size_t(j)] = k;
    }
    return border;
}

// Whether every line from `r.kept` on holds the same pixels as the one a run before it.
bool holds(const QImage& picture, const RepeatedRun& r) {
    const int run = r.kept - r.from;
    if (r.along == Qt::Vertical) {
        // The pixels only: a row's padding up to its 4-byte end holds nothing drawn.
        const auto bytes = size_t(picture.width()) * size_t(picture.depth() / 8);
        for (int y = r.kept; y < picture.height(); ++y)
            if (std::memcmp(picture.constScanLine(y), picture.constScanLine(y - run), bytes) != 0)
                return false;
        return true;
    }
    const auto bpp = size_t(picture.depth() / 8);
    const size_t rest = size_t(picture.width() - r.kept) * bpp;
    for (int y = 0; y < picture.height(); ++y) {
        const uchar* row = picture.constScanLine(y);
        // Each pixel against the one a run to its left, in one pass.
        if (std::memcmp(row + size_t(r.kept) * bpp, row + size_t(r.from) * bpp, rest) != 0)
            return false;
    }
    return true;
}

// The picture's first `length` columns (rows), on its own pixels.
QImage startOf(const QImage& picture, Qt::Orientation along, int length) {
    const bool wide = along == Qt::Horizontal;
    const QRect start(0, 0, wide ? length : picture.width(), wide ? picture.height() : length);
    // Only opaque 32-bit pictures are compacted (the others keep their colour table and form):
    // those straight from the decoded pixels, without a copy of their start first.
    if (picture.format() != QImage::Format_RGB32) return picture.copy(start);
    const QImage view(picture.constBits(), start.width(), start.height(), picture.bytesPerLine(),
                      picture.format());
    QImage compact = compactPicture(view);
    if (compact.constBits() == view.constBits()) return picture.copy(start);
    compact.setDotsPerMeterX(picture.dotsPerMeterX());
    compact.setDotsPerMeterY(picture.dotsPerMeterY());
    return compact;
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
    // Hashes found it; the pixels say whether it holds.
    if (best.kept > n / 2 || !holds(picture, best)) return std::nullopt;
    return best;
}

tk::BoxPicture keptPicture(const QImage& decoded) {
    const std::optional<RepeatedRun> r = findRepeatedRun(decoded);
    if (!r) return compactPicture(decoded);
    return tk::BoxPicture::repeating(
        startOf(decoded, r->along, r->kept), r->along, r->from,
        r->along == Qt::Horizontal ? decoded.width() : decoded.height());
}
