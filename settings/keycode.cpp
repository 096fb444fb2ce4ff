/*
 * Checks the characters one by one, then converts the text and checks its range.
 */
#include "settings/keycode.h"

#include <cstdint>
#include <limits>

std::optional<int> wholeNumber16(const QString& text) {
    const QString t = text.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) ++i;
    // Catches empty and blank text as well as a lone sign.
    if (i == t.size()) return std::nullopt;
    for (int k = i; k < t.size(); ++k)
        if (t[k] < QLatin1Char('0') || t[k] > QLatin1Char('9')) return std::nullopt;
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok, 10);
    // ok is false when the digits overflow 64 bits; 99999 converts but fails the range test.
    if (!ok || v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max())
        return std::nullopt;
    return static_cast<int>(v);
}
