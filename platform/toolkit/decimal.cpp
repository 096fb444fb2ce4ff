#include "platform/toolkit/decimal.h"

int64_t roundHalfEven(double v) {
    return static_cast<int64_t>(std::nearbyint(v));
}

Decimal Decimal::fromDouble(double v) {
    // Long double keeps 0.54 * 10000 clear of the 5399.5 boundary.
    long double scaled = static_cast<long double>(v) * 10000.0L;
    return fromRaw(static_cast<int64_t>(std::nearbyint(scaled)));
}

Decimal Decimal::ratio(int64_t num, int64_t den) {
    // Exact integer rounding of num*10000/den, halves to even.
    __int128 n = static_cast<__int128>(num) * 10000;
    __int128 d = den;
    if (d < 0) {
        n = -n;
        d = -d;
    }
    __int128 q = n / d;
    __int128 r = n % d;
    if (r < 0) {
        r += d;
        q -= 1;
    }
    __int128 twice = 2 * r;
    if (twice > d || (twice == d && (q % 2 != 0))) q += 1;
    return fromRaw(static_cast<int64_t>(q));
}
