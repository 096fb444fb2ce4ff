#include "settings/keylabel.h"

#include <gtest/gtest.h>

TEST(KeyLabel, TableThenCharacterOfTheCode) {
    struct Case {
        const char* code;
        const char* label;
    };
    const Case cases[] = {
        {"27", "ESC"},   {"39", "-->"},      {"38", "/\\"},   {"40", "\\/"},
        {"96", "0 ДОП"}, {"101", "5 ДОП"},   {"16", "SHIFT"}, {"32", "ПРОБЕЛ"},
        {"19", "PAUSE"}, {"110", "DEL ДОП"}, {"123", "F12"},  {"220", "\\"},
        {"75", "K"},     {"48", "0"},        {"186", "є"},  // Windows-1251 0xBA
        {"192", "А"},                                       // Cyrillic capital A
        {"032", " "},  // not in the table as text: converted, code 32 is the blank
        {"abc", "abc"},  {"39.5", "39.5"},   {"", ""},        {"300", "300"},
        {"-1", "-1"},  // no character: the text itself
    };
    for (const auto& c : cases) EXPECT_EQ(keyLabel(c.code), QString::fromUtf8(c.label)) << c.code;
}
