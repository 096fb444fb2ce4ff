#include "swf/mp3frames.h"

namespace swf {
namespace {

// Bit rates in kbit/s by index, for MPEG-1 layer III and MPEG-2/2.5 layer III.
constexpr int kRates1[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
constexpr int kRates2[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
constexpr int kSampleRates[3] = {44100, 48000, 32000};

}  // namespace

int64_t mp3Samples(std::span<const uint8_t> d) {
    int64_t samples = 0;
    size_t i = 0;
    while (i + 4 <= d.size()) {
        const uint32_t h =
            uint32_t(d[i]) << 24 | uint32_t(d[i + 1]) << 16 | uint32_t(d[i + 2]) << 8 | d[i + 3];
        const int version = (h >> 19) & 3;  // 0: 2.5, 2: 2, 3: 1
        const int layer = (h >> 17) & 3;    // 1: layer III
        const int rateIndex = (h >> 12) & 15, srIndex = (h >> 10) & 3;
        if ((h >> 21) != 0x7ff || version == 1 || layer != 1 || rateIndex == 0 || rateIndex == 15 ||
            srIndex == 3) {
            ++i;
            continue;
        }
        const bool mpeg1 = version == 3;
        const int rate = (mpeg1 ? kRates1 : kRates2)[rateIndex] * 1000;
        const int sr = kSampleRates[srIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
        const int perFrame = mpeg1 ? 1152 : 576;
        const size_t length = static_cast<size_t>(perFrame / 8 * rate / sr + ((h >> 9) & 1));
        if (length < 4 || i + length > d.size()) break;
        samples += perFrame;
        i += length;
    }
    return samples;
}

}  // namespace swf
