#pragma once

#include <cmath>
#include <compare>
#include <cstdint>

// Fixed-point decimal with four decimal places: a 64-bit count of ten-thousandths, so that
// steps of 0.01 and 0.04 add up exactly.
class Decimal {
  public:
    constexpr Decimal() = default;
    static constexpr Decimal fromRaw(int64_t tenThousandths) {
        Decimal d;
        d.raw_ = tenThousandths;
        return d;
    }
    // Rounded to four places, halves to the even neighbour.
    static Decimal fromDouble(double v);
    // num / den rounded to four places, halves to even; den must not be 0.
    static Decimal ratio(int64_t num, int64_t den);

    constexpr int64_t raw() const { return raw_; }
    double toDouble() const { return static_cast<double>(raw_) / 10000.0; }

    // NOLINTNEXTLINE(modernize-use-nullptr): clang-tidy 14 misreads the defaulted comparison
    constexpr auto operator<=>(const Decimal&) const = default;
    constexpr Decimal operator+(Decimal o) const { return fromRaw(raw_ + o.raw_); }
    constexpr Decimal operator-(Decimal o) const { return fromRaw(raw_ - o.raw_); }

  private:
    int64_t raw_ = 0;
};

// A fractional value to the nearest integer, halves to the even neighbour.
int64_t roundHalfEven(double v);
