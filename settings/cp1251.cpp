#include "settings/cp1251.h"

#include <array>
#include <cstdint>

namespace cp1251 {

namespace {

// The characters of bytes 0x80 .. 0xFF; below, bytes are ASCII. 0x98 has none and stands
// for U+0098, as in Qt.
constexpr std::array<char16_t, 128> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // C0: А .. я
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423,
    0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

constexpr uint8_t kMissing = 0x1A;
constexpr char16_t kLastMapped = 0x2122;

// The byte of each character up to the last one the code page holds; 0 for none (NUL is
// below 0x80 and never looked up here).
constexpr auto kBytes = [] {
    std::array<uint8_t, kLastMapped + 1> bytes{};
    for (int i = 0; i < 128; ++i) bytes[kHigh[i]] = static_cast<uint8_t>(0x80 + i);
    return bytes;
}();

// Characters that show nothing (joiners, direction marks, variation selectors, the byte
// order mark, ...): a missing one is left out rather than written as 0x1A, as Qt does.
bool ignorable(char32_t c) {
    return c == 0x034F || c == 0x061C || c == 0x115F || c == 0x1160 ||
           (c >= 0x17B4 && c <= 0x17B5) || (c >= 0x180B && c <= 0x180F) ||
           (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x206F) || c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F) ||
           c == 0xFEFF || c == 0xFFA0 || (c >= 0xFFF0 && c <= 0xFFF8) ||
           (c >= 0x1BCA0 && c <= 0x1BCA3) || (c >= 0x1D173 && c <= 0x1D17A) ||
           (c >= 0xE0000 && c <= 0xE0FFF);
}

void put(QByteArray& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
        return;
    }
    const uint8_t b = c <= kLastMapped ? kBytes[c] : 0;
    if (b)
        out += static_cast<char>(b);
    else if (!ignorable(c))
        out += static_cast<char>(kMissing);
}

}  // namespace

QString decode(const QByteArray& bytes) {
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* dst = out.data();
    for (const char c : bytes) {
        const auto b = static_cast<uint8_t>(c);
        *dst++ = QChar(b < 0x80 ? char16_t{b} : kHigh[b - 0x80]);
    }
    return out;
}

QByteArray encode(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (!c.isHighSurrogate()) {
            put(out, c.unicode());  // a second surrogate alone is missing
        } else if (i + 1 == n) {
            break;  // cut off: nothing
        } else if (text[i + 1].isLowSurrogate()) {
            put(out, QChar::surrogateToUcs4(c, text[i + 1]));
            ++i;
        } else {
            out += static_cast<char>(kMissing);
        }
    }
    return out;
}

}  // namespace cp1251
