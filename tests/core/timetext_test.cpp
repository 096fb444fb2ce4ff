#include "core/timetext.h"

#include <gtest/gtest.h>

TEST(TimeText, MinutesSecondsAndHours) {
    struct Case {
        int32_t seconds;
        const char* text;
    };
    const Case cases[] = {
        {0, "00:00"},       {59, "00:59"},      {187, "03:07"},      {3599, "59:59"},
        {3600, "01:00:00"}, {3725, "01:02:05"}, {36000, "10:00:00"}, {360000, "100:00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(timeText(c.seconds), QString(c.text)) << c.seconds;
}
