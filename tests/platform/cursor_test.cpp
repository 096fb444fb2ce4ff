/*
 * Checks that ShowCursor returns the counter after each step, and that the application's override
 * cursor is blank only while that counter is negative.
 */
#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>

#include "platform/linux/qtcursor.h"

namespace {

// The Windows show counter: hidden (a blank cursor over the player's windows) while below 0.
TEST(QtCursor, ABlankCursorCoversThePlayerWhileTheCounterIsBelowZero) {
    // overrideCursor() is null when no override is set, which counts as not blank.
    const auto blank = [] {
        const QCursor* c = QGuiApplication::overrideCursor();
        return c && c->shape() == Qt::BlankCursor;
    };
    {
        platform::QtCursor cursor;
        EXPECT_EQ(cursor.ShowCursor(false), -1);
        EXPECT_TRUE(blank());
        EXPECT_EQ(cursor.ShowCursor(false), -2);
        EXPECT_EQ(cursor.ShowCursor(true), -1);
        EXPECT_TRUE(blank()) << "still below 0";
        EXPECT_EQ(cursor.ShowCursor(true), 0);
        EXPECT_FALSE(blank());
        EXPECT_EQ(cursor.ShowCursor(true), 1);
        EXPECT_EQ(cursor.ShowCursor(false), 0);
        EXPECT_FALSE(blank());
        // Leaves the counter at -1, so the object is destroyed at the end of this scope with the
        // cursor still blank.
        cursor.ShowCursor(false);
        EXPECT_TRUE(cursor.hidden());
    }
    EXPECT_FALSE(blank()) << "the cursor comes back when the program ends";
}

}  // namespace
