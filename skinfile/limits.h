#pragma once

// The most elements of each kind a skin may have. The skin file refuses more, and the skin
// window's state tables hold this many (entry 0 unused).
namespace skin {

inline constexpr int kMaxButtons = 50;
inline constexpr int kMaxPictures = 15;
inline constexpr int kMaxSliders = 10;  // of each direction
inline constexpr int kMaxTextFields = 10;
inline constexpr int kMaxOutlinePoints = 4000;  // vertices of rgn.dat

}  // namespace skin
