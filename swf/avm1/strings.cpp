/*
 * Measures, slices and converts script strings, either by byte or by UTF-8 character, and leaves
 * decoding and letter case to QString.
 */
#include "swf/avm1/strings.h"

#include <QString>
#include <algorithm>

namespace swf::avm1 {

std::vector<size_t> charOffsets(const std::string& s, bool chars) {
    std::vector<size_t> out;
    out.reserve(s.size() + 1);
    for (size_t i = 0; i < s.size(); ++i)
        if (!chars || (static_cast<unsigned char>(s[i]) & 0xc0) != 0x80) out.push_back(i);
    out.push_back(s.size());
    return out;
}

size_t charCount(const std::string& s, bool chars) {
    if (!chars) return s.size();
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xc0) != 0x80) ++n;
    return n;
}

std::string substring(const std::string& s, size_t from, size_t count, bool chars) {
    // The test comes first because substr throws when the start lies beyond the end; a count that
    // is too large is simply cut.
    if (!chars) return from >= s.size() ? std::string() : s.substr(from, count);
    std::vector<size_t> off = charOffsets(s, true);
    // The last offset is the end of the text, so there is one character fewer than offsets.
    size_t n = off.size() - 1;
    from = std::min(from, n);
    // Comparing with n - from avoids overflow in from + count. For "aéb" the offsets are 0, 1, 3,
    // 4, so from 1 and count 1 take bytes 1 to 3.
    size_t to = count > n - from ? n : from + count;
    return s.substr(off[from], off[to] - off[from]);
}

double firstCodePoint(const std::string& s) {
    // Eight bytes are enough for the first character, so a long text isn't decoded whole.
    QString q = QString::fromUtf8(s.data(), static_cast<qsizetype>(std::min<size_t>(s.size(), 8)));
    if (q.isEmpty()) return static_cast<unsigned char>(s[0]);
    return q.at(0).unicode();
}

std::string fromCodePoint(uint32_t c) {
    if (c == 0) return {};
    QString q(QChar(static_cast<char16_t>(c)));
    return q.toUtf8().toStdString();
}

std::string toLowerText(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()))
        .toLower()
        .toUtf8()
        .toStdString();
}

std::string toUpperText(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()))
        .toUpper()
        .toUtf8()
        .toStdString();
}

}  // namespace swf::avm1
