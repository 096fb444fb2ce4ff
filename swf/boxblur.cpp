#include "swf/boxblur.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <vector>

namespace swf {
namespace {

// A box of full-weight pixels `reach` each side of the centre plus one pixel each side at
// weight `frac`. Sums of up to 255 x 4096 pixels are exact in a float, so the average can be
// taken in floats, which the compiler spreads over vector lanes.
struct Box {
    int reach = 0;
    float frac = 0;
    float inverse = 1;  // 1 / the whole weight

    explicit Box(double size) {
        double half = (std::min(size, 4095.0) - 1) / 2;
        reach = static_cast<int>(std::floor(half));
        frac = static_cast<float>(half - reach);
        if (frac > 0.998f) {
            ++reach;
            frac = 0;
        }
        inverse = 1.0f / (2.0f * reach + 1 + 2 * frac);
    }
    bool trivial() const { return reach == 0 && frac == 0; }
    uint8_t average(int32_t sum, int32_t ends) const {
        float v = (static_cast<float>(sum) + static_cast<float>(ends) * frac) * inverse + 0.5f;
        return static_cast<uint8_t>(std::min(v, 255.0f));
    }
};

// One row of `n` pixels of C channels. `padded` holds the row with reach + 1 zero pixels
// before it and reach + 2 after, so the running sums need no tests at the ends.
template <int C>
void blurRow(const uint8_t* padded, uint8_t* dst, int n, const Box& box) {
    const int span = 2 * box.reach + 2;  // from the pixel before the window to the one after
    int32_t sum[C] = {};
    for (int k = 1; k < span; ++k)
        for (int c = 0; c < C; ++c) sum[c] += padded[k * C + c];
    for (int x = 0; x < n; ++x) {
        const uint8_t* w = padded + x * C;  // w[0]: the pixel before the window
        for (int c = 0; c < C; ++c) {
            int32_t ends = int32_t{w[c]} + w[span * C + c];
            dst[x * C + c] = box.average(sum[c], ends);
            sum[c] += int32_t{w[span * C + c]} - w[C + c];
        }
    }
}

// Four channels of a pixel in one vector: the running sums of a row's pixels go side by side.
typedef int32_t I4 __attribute__((vector_size(16)));
typedef float F4 __attribute__((vector_size(16)));

I4 load4(const uint8_t* p) {
#ifdef __SSE2__
    uint32_t v;
    std::memcpy(&v, p, 4);
    __m128i bytes = _mm_cvtsi32_si128(static_cast<int>(v));
    __m128i zero = _mm_setzero_si128();
    return reinterpret_cast<I4>(_mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero));
#else
    return I4{p[0], p[1], p[2], p[3]};
#endif
}

void blurRow4(const uint8_t* padded, uint8_t* dst, int n, const Box& box) {
    const int span = 2 * box.reach + 2;
    I4 sum = {0, 0, 0, 0};
    for (int k = 1; k < span; ++k) sum += load4(padded + k * 4);
    const F4 frac = {box.frac, box.frac, box.frac, box.frac};
    const F4 inverse = {box.inverse, box.inverse, box.inverse, box.inverse};
    const F4 half = {0.5f, 0.5f, 0.5f, 0.5f}, top = {255, 255, 255, 255};
    for (int x = 0; x < n; ++x) {
        const uint8_t* w = padded + x * 4;
        I4 after = load4(w + span * 4);
        F4 ends = __builtin_convertvector(load4(w) + after, F4);
        F4 v = (__builtin_convertvector(sum, F4) + ends * frac) * inverse + half;
        v = v > top ? top : v;
        I4 out = __builtin_convertvector(v, I4);
#ifdef __SSE2__
        __m128i packed = reinterpret_cast<__m128i>(out);
        packed = _mm_packs_epi32(packed, packed);
        packed = _mm_packus_epi16(packed, packed);
        uint32_t bytes = static_cast<uint32_t>(_mm_cvtsi128_si32(packed));
        std::memcpy(dst + x * 4, &bytes, 4);
#else
        for (int c = 0; c < 4; ++c) dst[x * 4 + c] = static_cast<uint8_t>(out[c]);
#endif
        sum += after - load4(w + 4);
    }
}

template <int C>
void horizontal(uint8_t* data, int w, int h, int stride, const Box& box) {
    std::vector<uint8_t> row(static_cast<size_t>(w + 2 * box.reach + 3) * C, 0);
    uint8_t* start = row.data() + static_cast<size_t>(box.reach + 1) * C;
    for (int y = 0; y < h; ++y) {
        uint8_t* line = data + static_cast<std::ptrdiff_t>(y) * stride;
        std::copy_n(line, static_cast<size_t>(w) * C, start);
        if constexpr (C == 4)
            blurRow4(row.data(), line, w, box);
        else
            blurRow<C>(row.data(), line, w, box);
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
    const std::vector<uint8_t> zero(rowBytes, 0);
    auto row = [&](int y) -> const uint8_t* {
        return y < 0 || y >= h ? zero.data() : src.data() + static_cast<size_t>(y) * rowBytes;
    };
    std::vector<int32_t> sum(rowBytes, 0);
    for (int y = -box.reach; y <= box.reach; ++y) {
        const uint8_t* r = row(y);
        for (size_t i = 0; i < rowBytes; ++i) sum[i] += r[i];
    }
    for (int y = 0; y < h; ++y) {
        uint8_t* out = data + static_cast<std::ptrdiff_t>(y) * stride;
        const uint8_t* above = row(y - box.reach - 1);
        const uint8_t* below = row(y + box.reach + 1);
        const uint8_t* leaving = row(y - box.reach);
        for (size_t i = 0; i < rowBytes; ++i) {
            out[i] = box.average(sum[i], int32_t{above[i]} + below[i]);
            sum[i] += int32_t{below[i]} - leaving[i];
        }
    }
}

}  // namespace

int boxReach(double size) {
    Box box(std::max(1.0, size));
    return box.reach + (box.frac > 0 ? 1 : 0);
}

void boxBlur(uint8_t* data, int w, int h, int channels, int stride, double width, double height,
             int passes) {
    if (w <= 0 || h <= 0) return;
    Box bx(std::max(1.0, width)), by(std::max(1.0, height));
    for (int pass = 0; pass < passes; ++pass) {
        if (!bx.trivial()) {
            if (channels == 4)
                horizontal<4>(data, w, h, stride, bx);
            else
                horizontal<1>(data, w, h, stride, bx);
        }
        if (!by.trivial()) vertical(data, w, h, channels, stride, by);
    }
}

}  // namespace swf
