#include "swf/bitreader.h"

#include <cstring>

namespace swf {

uint8_t BitReader::u8() {
    align();
    if (pos_ >= data_.size()) {
        failed_ = true;
        return 0;
    }
    return data_[pos_++];
}

uint16_t BitReader::u16() {
    uint16_t lo = u8();
    return static_cast<uint16_t>(lo | (u8() << 8));
}

uint32_t BitReader::u32() {
    uint32_t lo = u16();
    return lo | (static_cast<uint32_t>(u16()) << 16);
}

double BitReader::fixed16() {
    return s32() / 65536.0;
}

double BitReader::fixed8() {
    return s16() / 256.0;
}

float BitReader::f32() {
    uint32_t v = u32();
    float f;
    std::memcpy(&f, &v, sizeof f);
    return f;
}

double BitReader::f64() {
    uint64_t lo = u32();
    uint64_t v = lo | (static_cast<uint64_t>(u32()) << 32);
    double d;
    std::memcpy(&d, &v, sizeof d);
    return d;
}

uint32_t BitReader::encodedU32() {
    uint32_t result = 0;
    for (int i = 0; i < 5; ++i) {
        uint8_t b = u8();
        result |= static_cast<uint32_t>(b & 0x7f) << (7 * i);
        if (!(b & 0x80)) break;
    }
    return result;
}

std::string BitReader::cstring() {
    align();
    std::string s;
    while (pos_ < data_.size()) {
        char c = static_cast<char>(data_[pos_++]);
        if (c == 0) return s;
        s.push_back(c);
    }
    failed_ = true;  // no terminator before the end
    return s;
}

std::span<const uint8_t> BitReader::bytes(size_t n) {
    align();
    if (n > remaining()) {
        failed_ = true;
        pos_ = data_.size();
        return {};
    }
    auto view = data_.subspan(pos_, n);
    pos_ += n;
    return view;
}

void BitReader::skip(size_t n) {
    bytes(n);
}

uint32_t BitReader::ub(unsigned bits) {
    if (bits > 32) {
        failed_ = true;
        return 0;
    }
    uint32_t v = 0;
    for (unsigned i = 0; i < bits; ++i) {
        if (bitCount_ == 0) {
            if (pos_ >= data_.size()) {
                failed_ = true;
                return 0;
            }
            bitBuf_ = data_[pos_++];
            bitCount_ = 8;
        }
        --bitCount_;
        v = (v << 1) | ((bitBuf_ >> bitCount_) & 1u);
    }
    return v;
}

int32_t BitReader::sb(unsigned bits) {
    if (bits == 0) return 0;
    uint32_t v = ub(bits);
    if (bits < 32 && (v & (1u << (bits - 1)))) v |= ~0u << bits;  // sign-extend
    return static_cast<int32_t>(v);
}

double BitReader::fb(unsigned bits) {
    return sb(bits) / 65536.0;
}

Rect BitReader::rect() {
    align();
    unsigned n = ub(5);
    Rect r;
    r.xMin = sb(n);
    r.xMax = sb(n);
    r.yMin = sb(n);
    r.yMax = sb(n);
    align();
    return r;
}

Matrix BitReader::matrix() {
    align();
    Matrix m;
    if (flag()) {
        unsigned n = ub(5);
        m.a = fb(n);
        m.d = fb(n);
    }
    if (flag()) {
        unsigned n = ub(5);
        m.b = fb(n);
        m.c = fb(n);
    }
    unsigned n = ub(5);
    m.tx = sb(n);
    m.ty = sb(n);
    align();
    return m;
}

Rgba BitReader::rgb() {
    Rgba c;
    c.r = u8();
    c.g = u8();
    c.b = u8();
    return c;
}

Rgba BitReader::rgba() {
    Rgba c = rgb();
    c.a = u8();
    return c;
}

Rgba BitReader::argb() {
    Rgba c;
    c.a = u8();
    c.r = u8();
    c.g = u8();
    c.b = u8();
    return c;
}

ColorTransform BitReader::cxform() {
    return cxformFields(false);
}

ColorTransform BitReader::cxformWithAlpha() {
    return cxformFields(true);
}

ColorTransform BitReader::cxformFields(bool withAlpha) {
    align();
    ColorTransform t;
    bool hasAdd = flag();
    bool hasMul = flag();
    unsigned n = ub(4);
    auto field = [&](int16_t& v) { v = static_cast<int16_t>(sb(n)); };
    if (hasMul) {
        field(t.rMul);
        field(t.gMul);
        field(t.bMul);
        if (withAlpha) field(t.aMul);
    }
    if (hasAdd) {
        field(t.rAdd);
        field(t.gAdd);
        field(t.bAdd);
        if (withAlpha) field(t.aAdd);
    }
    align();
    return t;
}

}  // namespace swf
