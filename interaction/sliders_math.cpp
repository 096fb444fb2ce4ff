#include "interaction/sliders_math.h"

#include <algorithm>

#include <cmath>
#include <limits>

#include "platform/toolkit/decimal.h"

namespace slidermath {

namespace {
// nearest(size) div 2, in twips: the rounded half size of the fraction formulas.
int64_t roundedHalf(float size) {
    return roundHalfEven(size) / 2;
}
}  // namespace

double volumeCurveRaw(double pv) {
    double p2 = pv * pv;
    return 60000.0 * p2 - 5100.0 + 5000.0 * (1.0 - p2 * p2);
}

double volumeCurve(double pv) {
    double v = volumeCurveRaw(pv);
    if (!(v >= 10.0)) return 0.0;  // also a NaN from a NaN level
    if (v > 55500.0) return 55500.0;
    return v;
}

uint16_t volumeLevel(double pv) {
    return static_cast<uint16_t>(roundHalfEven(volumeCurve(pv)));
}

int volumePercent(double pv) {
    return static_cast<int>(roundHalfEven(volumeCurve(pv) / 555.0));
}

uint32_t stereoLevel(uint16_t level) {
    return static_cast<uint32_t>(level) * 65537u;
}

uint16_t rawLevel(double pv) {
    // Only levels above 2 come here; beyond the 64-bit range the low bits mean nothing.
    if (!(pv < 9.0e18)) return 0xFFFF;
    return static_cast<uint16_t>(static_cast<uint64_t>(roundHalfEven(pv)) & 0xFFFFu);
}

double centreFraction(float thumbPos, float thumbSize, float trackPos, float trackSize) {
    double centre = static_cast<double>(thumbPos) + static_cast<double>(roundedHalf(thumbSize));
    return (centre - static_cast<double>(trackPos)) / static_cast<double>(trackSize);
}

double dragFractionV(float thumbTop, float thumbHeight, float trackTop, float trackHeight) {
    double centre = static_cast<double>(thumbTop) + static_cast<double>(roundedHalf(thumbHeight));
    double travel = static_cast<double>(trackHeight) - static_cast<double>(thumbHeight);
    return (centre - static_cast<double>(trackTop)) / travel - 0.1;
}

double travelFraction(float thumbPos, float thumbSize, float trackPos, float trackSize,
                      float margin) {
    const double travel = static_cast<double>(trackSize) - static_cast<double>(thumbSize) -
                          2.0 * static_cast<double>(margin);
    if (!(travel > 0.0)) return std::numeric_limits<double>::quiet_NaN();
    const double along =
        static_cast<double>(thumbPos) - static_cast<double>(trackPos) - static_cast<double>(margin);
    return std::clamp(along / travel, 0.0, 1.0);
}

float releasedThumbPos(float pos, float thumbSize, float trackPos, float trackSize) {
    const float last = trackPos + trackSize - thumbSize;
    return last < trackPos ? trackPos : std::clamp(pos, trackPos, last);
}

std::optional<int32_t> seekFrame(float thumbPos, float thumbSize, float trackPos, float trackSize,
                                 int32_t totalFrames) {
    double along = static_cast<double>(thumbSize) / 2.0 + static_cast<double>(thumbPos) -
                   static_cast<double>(trackPos);
    double f = std::nearbyint(along * totalFrames / static_cast<double>(trackSize));
    if (!(f >= std::numeric_limits<int32_t>::min() && f <= std::numeric_limits<int32_t>::max()))
        return std::nullopt;
    return static_cast<int32_t>(f);
}

std::optional<int16_t> scrollTopIndex(double prpl, float fontPoints, int entries,
                                      float listHeight) {
    float rowH = fontPoints * 27.0f;
    if (std::isnan(prpl)) return std::nullopt;
    prpl = std::clamp(prpl, 0.0, 1.0);
    if (!(static_cast<double>(rowH) * entries - static_cast<double>(listHeight) > 0.0))
        return std::nullopt;
    int64_t row = roundHalfEven(rowH);
    if (row == 0) return std::nullopt;
    int64_t visible = roundHalfEven(listHeight) / row;
    double top = std::nearbyint(prpl * static_cast<double>(entries - visible));
    if (!(top >= std::numeric_limits<int16_t>::min() && top <= std::numeric_limits<int16_t>::max()))
        return std::nullopt;
    return static_cast<int16_t>(top);
}

float volumeThumbPos(double pv, float trackPos, float trackSize, float thumbSize) {
    return static_cast<float>(static_cast<double>(trackSize) * pv + static_cast<double>(trackPos) -
                              static_cast<double>(roundedHalf(thumbSize)));
}

float progressThumbPos(double pr, float trackPos, float trackSize, float thumbSize) {
    return static_cast<float>(static_cast<double>(trackPos) + pr * static_cast<double>(trackSize) -
                              static_cast<double>(thumbSize) / 2.0);
}

}  // namespace slidermath
