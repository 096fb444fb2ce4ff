#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "swf/types.h"

namespace swf {

// Bounds-checked cursor over SWF bytes. Every read checks and advances; a read past the end
// sets a sticky failure and returns zero, so parsers check ok() once after a group of reads
// instead of after each one. Byte reads first align to the next whole byte, as SWF requires.
class BitReader {
  public:
    BitReader() = default;
    explicit BitReader(std::span<const uint8_t> bytes) : data_(bytes) {}

    bool ok() const { return !failed_; }
    bool atEnd() const { return pos_ >= data_.size(); }
    size_t pos() const { return pos_; }
    size_t size() const { return data_.size(); }
    size_t remaining() const { return pos_ < data_.size() ? data_.size() - pos_ : 0; }
    void fail() { failed_ = true; }

    uint8_t u8();
    uint16_t u16();
    uint32_t u32();
    int16_t s16() { return static_cast<int16_t>(u16()); }
    int32_t s32() { return static_cast<int32_t>(u32()); }
    double fixed16();  // 16.16
    double fixed8();   // 8.8
    float f32();
    double f64();
    uint32_t encodedU32();
    std::string cstring();  // up to and without the terminating zero

    // The next n bytes as a view; a short buffer fails and returns an empty view.
    std::span<const uint8_t> bytes(size_t n);
    std::span<const uint8_t> rest() { return bytes(remaining()); }
    void skip(size_t n);
    // A reader over the next n bytes, advancing this one past them.
    BitReader sub(size_t n) { return BitReader(bytes(n)); }

    uint32_t ub(unsigned bits);
    int32_t sb(unsigned bits);
    double fb(unsigned bits);  // signed 16.16 fixed point in `bits` bits
    bool flag() { return ub(1) != 0; }
    void align() { bitCount_ = 0; }

    Rect rect();
    Matrix matrix();
    Rgba rgb();
    Rgba rgba();
    Rgba argb();
    ColorTransform cxform();
    ColorTransform cxformWithAlpha();

  private:
    ColorTransform cxformFields(bool withAlpha);

    std::span<const uint8_t> data_;
    size_t pos_ = 0;
    uint8_t bitBuf_ = 0;
    unsigned bitCount_ = 0;  // unread bits left in bitBuf_
    bool failed_ = false;
};

}  // namespace swf
