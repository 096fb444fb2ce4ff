#pragma once

#include <QImage>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Decoding helpers of the bitmap tags. Every function reports failure with a one-line text
// in *error and never throws.
namespace swf::bitmapcodec {

// Largest bitmap accepted, per side.
constexpr int kMaxSide = 8192;

bool checkSize(int64_t width, int64_t height, std::string* error);

// Inflates a zlib stream into exactly `size` bytes; fails when it holds fewer or is broken.
// Bytes past `size` are not decoded, so a lying stream cannot make the buffer grow. On
// failure `out` still holds `size` bytes, the first *produced of them decoded, the rest 0.
bool inflateExact(std::span<const uint8_t> in, size_t size, std::vector<uint8_t>& out,
                  std::string* error, size_t* produced = nullptr);

// One JPEG stream from separate tables (DefineBits' JPEGTables, may be empty) and image
// data: stray start/end markers between the parts are dropped, including the
// 0xFF 0xD9 0xFF 0xD8 that some files put in front of their data.
std::vector<uint8_t> joinJpeg(std::span<const uint8_t> tables, std::span<const uint8_t> data);

// Decodes JPEG through libjpeg into ARGB32.
QImage decodeJpeg(std::span<const uint8_t> jpeg, std::string* error);

// JPEG, PNG or GIF data as DefineBitsJPEG2/3/4 may hold; `tables` only helps JPEG data.
// *isJpeg says which it was (only JPEG data takes a separate alpha plane).
QImage decodeImageData(std::span<const uint8_t> tables, std::span<const uint8_t> data, bool* isJpeg,
                       std::string* error);

}  // namespace swf::bitmapcodec
