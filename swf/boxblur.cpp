#include "swf/boxblur.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace swf {
namespace {

// A box of full-weight pixels `reach` each side of the centre plus one pixel each side at
// weight `frac256` / 256; the sum is divided by the whole weight through a reciprocal.
struct Box {
    int reach = 0;
    uint32_t frac256 = 0;
    uint64_t reciprocal = 0;  // 2^32 / (weight * 256)

    explicit Box(double size) {
        double half = (size - 1) / 2;
        reach = static_cast<int>(std::floor(half));
        frac256 = static_cast<uint32_t>(std::lround((half - reach) * 256));
        if (frac256 == 256) {
            ++reach;
            frac256 = 0;
        }
        uint64_t weight256 = static_cast<uint64_t>(2 * reach + 1) * 256 + 2 * frac256;
        reciprocal = ((uint64_t{1} << 32) + weight256 / 2) / weight256;
    }
    bool trivial() const { return reach == 0 && frac256 == 0; }
    uint8_t average(uint32_t sum, uint32_t ends) const {
        uint64_t num = uint64_t{sum} * 256 + uint64_t{ends} * frac256;
        return static_cast<uint8_t>(std::min<uint64_t>(255, (num * reciprocal + (1u << 31)) >> 32));
    }
};

// One row (or, with `step` the row stride, one column) of `n` pixels, `channels` each.
void blurLine(const uint8_t* src, uint8_t* dst, int n, int channels, int step, const Box& box) {
    auto at = [&](int i, int c) -> uint32_t {
        return i < 0 || i >= n ? 0 : src[static_cast<std::ptrdiff_t>(i) * step + c];
    };
    for (int c = 0; c < channels; ++c) {
        uint32_t sum = 0;
        for (int i = -box.reach; i <= box.reach; ++i) sum += at(i, c);
        for (int x = 0; x < n; ++x) {
            uint32_t ends = box.frac256 ? at(x - box.reach - 1, c) + at(x + box.reach + 1, c) : 0;
            dst[static_cast<std::ptrdiff_t>(x) * step + c] = box.average(sum, ends);
            sum += at(x + box.reach + 1, c);
            sum -= at(x - box.reach, c);
        }
    }
}

void horizontal(uint8_t* data, int w, int h, int channels, int stride, const Box& box) {
    std::vector<uint8_t> row(static_cast<size_t>(w) * channels);
    for (int y = 0; y < h; ++y) {
        uint8_t* line = data + static_cast<std::ptrdiff_t>(y) * stride;
        std::copy(line, line + row.size(), row.begin());
        blurLine(row.data(), line, w, channels, channels, box);
    }
}

// Columns all at once, a row at a time, so the sweep walks memory in order: running sums
// per column and channel.
void vertical(uint8_t* data, int w, int h, int channels, int stride, const Box& box) {
    const size_t rowBytes = static_cast<size_t>(w) * channels;
    std::vector<uint8_t> src(rowBytes * h);
    for (int y = 0; y < h; ++y)
        std::copy_n(data + static_cast<std::ptrdiff_t>(y) * stride, rowBytes,
                    src.begin() + y * rowBytes);
    auto row = [&](int y) -> const uint8_t* {
        return y < 0 || y >= h ? nullptr : src.data() + static_cast<size_t>(y) * rowBytes;
    };
    std::vector<uint32_t> sum(rowBytes, 0);
    for (int y = -box.reach; y <= box.reach; ++y)
        if (const uint8_t* r = row(y))
            for (size_t i = 0; i < rowBytes; ++i) sum[i] += r[i];
    for (int y = 0; y < h; ++y) {
        uint8_t* out = data + static_cast<std::ptrdiff_t>(y) * stride;
        const uint8_t* above = row(y - box.reach - 1);
        const uint8_t* below = row(y + box.reach + 1);
        for (size_t i = 0; i < rowBytes; ++i) {
            uint32_t ends = box.frac256 ? (above ? above[i] : 0u) + (below ? below[i] : 0u) : 0;
            out[i] = box.average(sum[i], ends);
        }
        const uint8_t* leaving = row(y - box.reach);
        for (size_t i = 0; i < rowBytes; ++i)
            sum[i] += (below ? below[i] : 0u) - (leaving ? leaving[i] : 0u);
    }
}

}  // namespace

int boxReach(double size) {
    Box box(std::max(1.0, size));
    return box.reach + (box.frac256 ? 1 : 0);
}

void boxBlur(uint8_t* data, int w, int h, int channels, int stride, double width, double height,
             int passes) {
    if (w <= 0 || h <= 0) return;
    Box bx(std::max(1.0, width)), by(std::max(1.0, height));
    for (int pass = 0; pass < passes; ++pass) {
        if (!bx.trivial()) horizontal(data, w, h, channels, stride, bx);
        if (!by.trivial()) vertical(data, w, h, channels, stride, by);
    }
}

}  // namespace swf
