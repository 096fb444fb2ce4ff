/*
 * Finds the label of a key code in two steps: a search of a fixed table by exact text, then a
 * conversion of the number to a single character. Text that passes neither step comes back
 * unchanged.
 */
#include "settings/keylabel.h"

#include "settings/keycode.h"
#include "settings/record.h"

namespace {

struct Row {
    const char* code;
    const char* label;  // UTF-8
};

// In the order of comparison.
constexpr Row kTable[] = {
    {"27", "ESC"},      {"13", "ENTER"},   {"37", "<--"},    {"39", "-->"},    {"38", "/\\"},
    {"40", "\\/"},      {"96", "0 ДОП"},   {"16", "SHIFT"},  {"17", "CTRL"},   {"18", "ALT"},
    {"8", "B SPACE"},   {"33", "PgUP"},    {"34", "PgDOWN"}, {"35", "END"},    {"36", "HOME"},
    {"46", "DEL"},      {"91", "WINDOWS"}, {"97", "1 ДОП"},  {"98", "2 ДОП"},  {"99", "3 ДОП"},
    {"100", "4 ДОП"},   {"101", "5 ДОП"},  {"102", "6 ДОП"}, {"103", "7 ДОП"}, {"104", "8 ДОП"},
    {"105", "9 ДОП"},   {"187", "="},      {"189", "-"},     {"220", "\\"},    {"112", "F1"},
    {"113", "F2"},      {"114", "F3"},     {"115", "F4"},    {"116", "F5"},    {"117", "F6"},
    {"118", "F7"},      {"119", "F8"},     {"120", "F9"},    {"121", "F10"},   {"122", "F11"},
    {"123", "F12"},     {"111", "/"},      {"106", "*"},     {"109", "- ДОП"}, {"107", "+ ДОП"},
    {"110", "DEL ДОП"}, {"32", "ПРОБЕЛ"},  {"19", "PAUSE"},
};

}  // namespace

QString keyLabel(const QString& code) {
    for (const Row& r : kTable) {
        if (code == QLatin1String(r.code)) return QString::fromUtf8(r.label);
    }
    // "032" misses the table's "32" but converts to 32 here, so its label is a space character,
    // not the table's word.
    const std::optional<int> n = wholeNumber16(code);
    if (!n || *n < 0 || *n > 255) return code;
    // The range test above makes the value fit one byte: "65" is not in the table and shows as
    // "A".
    return record::fromCp1251(QByteArray(1, static_cast<char>(*n)));
}
