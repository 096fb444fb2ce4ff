#pragma once

#include <cstdint>
#include <optional>

// The arithmetic of the skin's sliders, kept apart from the controls so that every formula can
// be checked on its own. Positions and sizes are twips held as single-precision floats, the
// toolkit's geometry; fractions are doubles.
namespace slidermath {

// Wave-out level of the volume curve for a level pv, before clamping.
double volumeCurveRaw(double pv);
// The curve clamped: below 10 it is 0, above 55500 it is 55500.
double volumeCurve(double pv);
// The 16-bit level set on both channels for pv (the clamped curve, nearest).
uint16_t volumeLevel(double pv);
// The number shown in the volume message: nearest(curve / 555).
int volumePercent(double pv);
// Left and right channel both at `level`: the 32-bit value of the wave-out call.
uint32_t stereoLevel(uint16_t level);
// The level of a raw value (pv above 2): the low 16 bits of nearest(pv).
uint16_t rawLevel(double pv);

// Track fraction of a thumb measured at its centre, the half size being nearest(size) div 2.
// `thumbPos` and `trackPos` are the thumb's and the track's Left (or Top); sizes along the
// same axis. A track of size 0 gives an infinite or NaN fraction, as the division does.
double centreFraction(float thumbPos, float thumbSize, float trackPos, float trackSize);
// Fraction of a vertical thumb while it is dragged: the centre over the free travel
// (track height minus thumb height), less 0.1.
double dragFractionV(float thumbTop, float thumbHeight, float trackTop, float trackHeight);

// Frame a seek thumb points at: nearest((size / 2 + pos - trackPos) * total / trackSize), with
// the exact half size. Empty when the result is no 32-bit number (a track of size 0).
std::optional<int32_t> seekFrame(float thumbPos, float thumbSize, float trackPos, float trackSize,
                                 int32_t totalFrames);

// Where a dragged thumb rests along its free travel, from `margin` twips inside one end
// of the track to `margin` inside the other: 0 to 1, clamped. The playlist-scroll thumbs
// use it, so that their ends reach the first and the last rows. NaN without travel.
double travelFraction(float thumbPos, float thumbSize, float trackPos, float trackSize,
                      float margin);
// Where a released thumb stays: re-centred on the release point `pos`, held within its
// track (at the track's start when the thumb is the longer).
float releasedThumbPos(float pos, float thumbSize, float trackPos, float trackSize);

// Playlist top index for a scroll fraction: rowH = fontPoints * 27 twips; prpl is held to
// 0..1, and 0 or less is the first row. A new top index only when the rows do not all fit
// in `listHeight` twips. Empty otherwise, for NaN, and when the row height rounds to 0.
std::optional<int16_t> scrollTopIndex(double prpl, float fontPoints, int entries, float listHeight);

// Thumb Left that puts its centre at fraction pv of a horizontal track (the volume thumbs):
// single(trackWidth * pv + trackLeft - nearest(thumbWidth) div 2).
float volumeThumbPos(double pv, float trackPos, float trackSize, float thumbSize);
// Thumb Left (or Top) at fraction pr of its track, centred with the exact half size: where
// the seek thumbs go as the movie plays.
float progressThumbPos(double pr, float trackPos, float trackSize, float thumbSize);

}  // namespace slidermath
