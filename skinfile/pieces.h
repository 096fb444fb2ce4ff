#pragma once

// The skin window's frame pieces Pict(2)..Pict(12) by what they are (Pict(1) is not used).
// Each shows one of the skin folder's pictures 2.bmp..12.bmp, named beside it.
namespace skin::piece {

inline constexpr int kBottom = 2;              // bottom edge, 6.bmp
inline constexpr int kCorner = 3;              // bottom-right corner, 7.bmp
inline constexpr int kLeft = 4;                // left edge, 2.bmp
inline constexpr int kRight = 5;               // right edge, 3.bmp
inline constexpr int kTopRight = 6;            // 5.bmp, as wide as the playlist column
inline constexpr int kTopLeft = 7;             // 4.bmp
inline constexpr int kDivider = 8;             // left border of the playlist column, 8.bmp
inline constexpr int kColumnRight = 9;         // right border of the column, 10.bmp
inline constexpr int kColumnTop = 10;          // top piece of the column, 9.bmp
inline constexpr int kColumnBottomLeft = 11;   // 11.bmp
inline constexpr int kColumnBottomRight = 12;  // 12.bmp

inline constexpr int kFirst = kBottom;
inline constexpr int kLast = kColumnBottomRight;

}  // namespace skin::piece
