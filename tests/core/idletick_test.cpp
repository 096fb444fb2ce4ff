#include <gtest/gtest.h>

#include <QRegularExpression>

#include "skin/clockfields.h"
#include "tests/support/app_fixture.h"

using coretest::App;

namespace {

// A started program in full screen (or not), the pointer resting; one idle tick at a time.
struct Idle : App {
    Idle(const char* cursorDelay, const char* panelDelay, bool full = true) {
        start();
        opt().Text14.setText(QString::fromUtf8(cursorDelay));
        opt().Combo1.setText(QString::fromUtf8(panelDelay));
        if (full) obh().full();
        cursor.setPos({100, 100});
        tick();  // the pointer moved to its resting place: t = 0
    }
    void tick() { gl().Timer2_Timer(); }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) tick();
    }
    bool panelShown() { return obh().VEKR.Height() != obh().Height(); }
};

}  // namespace

// The seconds at which the cursor (with Sml) and the panel hide in full screen, and
// whether a movement afterwards calls ShowCursor(true) and shows Sml again.
TEST(IdleTick, CursorAndPanelHideAtTheirDelays) {
    struct Case {
        const char* cursor;
        const char* panel;
        int cursorHidesAt;  // 0: never
        int panelHidesAt;   // 0: never
    };
    const Case cases[] = {
        {"5", "Никогда", 5, 0},    {"5", "5", 5, 5},     {"5", "3", 5, 3},
        {"1001", "Никогда", 0, 0}, {"2,5", "abc", 0, 0},  // not whole numbers: never
        {"3", "1", 3, 1},
    };
    for (const Case& c : cases) {
        Idle s(c.cursor, c.panel);
        const bool panelBefore = s.panelShown();
        int cursorAt = 0, panelAt = 0;
        for (int sec = 1; sec <= 8; ++sec) {
            s.tick();
            if (!cursorAt && s.cursor.hidden()) {
                cursorAt = sec;
                EXPECT_FALSE(s.obh().Sml.Visible());
            }
            if (!panelAt && panelBefore && !s.panelShown()) panelAt = sec;
        }
        SCOPED_TRACE(std::string(c.cursor) + " / " + c.panel);
        EXPECT_EQ(cursorAt, c.cursorHidesAt);
        EXPECT_EQ(panelAt, c.panelHidesAt);
        EXPECT_EQ(s.gl().idle.idlehid, c.cursorHidesAt || c.panelHidesAt);
        // One pixel of movement: the cursor and Sml come back, the panel does not.
        s.cursor.calls.clear();
        s.cursor.setPos({101, 100});
        s.tick();
        // Only a hidden cursor is shown again: the show counter never rises above 0.
        EXPECT_EQ(s.cursor.calls, c.cursorHidesAt ? std::vector<bool>{true} : std::vector<bool>{});
        EXPECT_EQ(s.cursor.counter(), 0);
        EXPECT_FALSE(s.cursor.hidden());
        EXPECT_TRUE(s.obh().Sml.Visible());
        EXPECT_EQ(s.panelShown(), panelBefore && !c.panelHidesAt);
        EXPECT_EQ(s.gl().idle.t, 0);
    }
}

// Panel before cursor: the tick after the panel hid takes idlehid back (its delay is not yet
// reached) without a show of its own, so the cursor hides at its delay, and again in every
// later idle period: the show counter never rises above 0.
TEST(IdleTick, CursorHidesInEveryIdlePeriodAfterThePanelHidFirst) {
    Idle s("5", "3");
    for (int period = 0; period < 3; ++period) {
        s.ticks(4);
        EXPECT_FALSE(s.cursor.hidden()) << period;
        s.tick();
        EXPECT_TRUE(s.cursor.hidden()) << period;
        s.cursor.setPos({110 + period, 100});
        s.tick();
        EXPECT_FALSE(s.cursor.hidden()) << period;
        EXPECT_EQ(s.cursor.counter(), 0) << period;
    }
}

TEST(IdleTick, NothingHidesInTheWindowedState) {
    Idle s("2", "1", false);
    const bool panel = s.panelShown();
    s.ticks(10);
    EXPECT_TRUE(s.cursor.calls.empty());
    EXPECT_TRUE(s.obh().Sml.Visible());
    EXPECT_EQ(s.panelShown(), panel);
}

TEST(IdleTick, IdleSecondsStopAtOneThousand) {
    Idle s("5", "Никогда", false);
    s.ticks(1005);
    EXPECT_EQ(s.gl().idle.t, 1000);
}

// Leaving full screen by keyboard keeps the cursor hidden until the pointer moves.
TEST(IdleTick, CursorComesBackOnMovementInAnyState) {
    Idle s("2", "Никогда");
    s.ticks(2);
    ASSERT_TRUE(s.cursor.hidden());
    s.obh().full();
    s.ticks(3);
    EXPECT_TRUE(s.cursor.hidden());
    s.cursor.setPos({100, 101});
    s.tick();
    EXPECT_FALSE(s.cursor.hidden());
}

// A message lives until the third idle tick after its text changed; setting the same text
// again shows nothing new.
TEST(IdleTick, MessageLifetime) {
    Idle s("5", "Никогда", false);
    FrmOBH& w = s.obh();
    w.Txt.setText(QStringLiteral("00:01 - 00:10"));
    ASSERT_TRUE(w.Txt.Visible());
    ASSERT_TRUE(w.txth.Visible());
    s.ticks(2);
    EXPECT_TRUE(w.Txt.Visible());
    EXPECT_EQ(w.message.ntv, 2);
    s.tick();
    EXPECT_FALSE(w.Txt.Visible());
    EXPECT_FALSE(w.txth.Visible());
    EXPECT_EQ(w.message.ntv, 0);

    w.Txt.setText(QStringLiteral("00:01 - 00:10"));  // the same text: no message
    EXPECT_FALSE(w.Txt.Visible());
    w.Txt.setText(QStringLiteral("a"));
    s.ticks(2);
    w.Txt.setText(QStringLiteral("b"));  // a new text starts the count again
    s.ticks(2);
    EXPECT_TRUE(w.Txt.Visible());
    s.tick();
    EXPECT_FALSE(w.Txt.Visible());
}

// Clock fields are the skin's text fields created with exactly "00:00".
TEST(IdleTick, ClockFieldsShowTheTimeOfDay) {
    Idle s("5", "Никогда", false);
    FrmOBH& w = s.obh();
    ASSERT_EQ(w.nText, 1);
    ASSERT_EQ(w.txtInit[1], QStringLiteral("00:00"));
    const QString before = clockfields::clockText(QTime::currentTime());
    s.tick();
    const QString after = clockfields::clockText(QTime::currentTime());
    const QString shown = w.Text1(1).Text();
    EXPECT_TRUE(shown == before || shown == after) << shown.toStdString();
    w.txtInit[1] = QStringLiteral("00:01");
    w.Text1(1).setText(QStringLiteral("00:01"));
    s.tick();
    EXPECT_EQ(w.Text1(1).Text(), QStringLiteral("00:01"));
}

TEST(ClockFields, LongTimeFormatWithoutTimeZone) {
    const QTime t(14, 5, 9);
    EXPECT_EQ(clockfields::clockText(t, QLocale(QLocale::Russian)), QStringLiteral("14:05:09"));
    EXPECT_EQ(clockfields::clockText(t, QLocale(QLocale::German)), QStringLiteral("14:05:09"));
    const QString us = clockfields::clockText(t, QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_TRUE(us.startsWith(QStringLiteral("2:05:09"))) << us.toStdString();
    const QRegularExpression zone(QStringLiteral("[A-Z]{3}|UTC|GMT"));
    EXPECT_FALSE(us.contains(zone)) << us.toStdString();
    EXPECT_FALSE(clockfields::longTimeFormat(QLocale::c()).contains(QLatin1Char('t')));
}

// The message and its shadow show only inside the letters: the region lies within the
// text's box, leaves the hole of an "0" open, and the shadow has the same shape.
TEST(OnScreenMessage, ShapedToItsLettersAndCentred) {
    Idle s("5", "Никогда", false);
    FrmOBH& w = s.obh();
    w.Txt.setText(QStringLiteral("00:40 - 01:40"));
    ASSERT_TRUE(w.Txt.region().has_value());
    ASSERT_TRUE(w.txth.region().has_value());
    const QRegion& letters = *w.Txt.region();
    EXPECT_EQ(letters, *w.txth.region());
    QSize px;
    EXPECT_EQ(OnScreenMessage::textRegion(w.Txt.Text(), OnScreenMessage::messageFont(), &px),
              letters);
    EXPECT_EQ(w.Txt.Width(), px.width() * 15.0f);
    EXPECT_EQ(w.Txt.Height(), px.height() * 15.0f);
    EXPECT_EQ(w.txth.Width(), w.Txt.Width());
    EXPECT_GT(px.width(), 100);
    EXPECT_GT(px.height(), 20);
    const QRect box = letters.boundingRect();
    EXPECT_TRUE(QRect(QPoint(0, 0), px).contains(box));
    // Letters cover only part of their box.
    int64_t area = 0;
    for (const QRect& r : letters) area += int64_t(r.width()) * r.height();
    EXPECT_GT(area, int64_t(px.width()) * px.height() / 10);
    EXPECT_LT(area, int64_t(px.width()) * px.height() / 2);
    // The hole of the first "0": the middle of its box, a column of uncovered pixels.
    const QRegion first = letters & QRect(0, 0, px.width() / 14, px.height());
    const QRect zero = first.boundingRect();
    EXPECT_FALSE(letters.contains(zero.center()));
    // Centred in the pane, the shadow 30 twips right of and below the message.
    const int64_t half = roundHalfEven(w.VEKR.Width()) / 2 - roundHalfEven(w.Txt.Width()) / 2;
    EXPECT_EQ(w.Txt.Left(), static_cast<float>(half));
    EXPECT_EQ(w.txth.Left(), w.Txt.Left() + 30);
    EXPECT_EQ(OnScreenMessage::messageFont().family(), QStringLiteral("Arial Narrow"));
    // Another text, then the first again: each message has its own letters.
    for (const QString& text : {QStringLiteral("1 %"), QStringLiteral("00:40 - 01:40")}) {
        w.Txt.setText(text);
        EXPECT_EQ(*w.Txt.region(),
                  OnScreenMessage::textRegion(text, OnScreenMessage::messageFont(), &px));
        EXPECT_EQ(*w.txth.region(), *w.Txt.region());
        EXPECT_EQ(w.Txt.Width(), px.width() * 15.0f);
    }
}
