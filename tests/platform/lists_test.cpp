/*
 * Drives toolkit controls through their setters, which stand for program code, and through the
 * user* methods, which stand for the person at the screen. Handlers assigned to Click, Change and
 * Scroll count or log what runs, so a test can compare events with the control's state at that
 * moment. Handlers are mostly set after the preparing calls, to keep those out of the log. Heights
 * are given in fifteenths of a pixel, while fonts are measured in pixels, hence the factor 15.
 */
#include <gtest/gtest.h>

#include "print.h"

#include <QFontMetrics>

#include "platform/toolkit/checkbox.h"
#include "platform/toolkit/combobox.h"
#include "platform/toolkit/controlarray.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/listbox.h"
#include "platform/toolkit/optionbutton.h"
#include "platform/toolkit/scrollbar.h"
#include "platform/toolkit/textbox.h"
#include "tests/support/font_requests.h"

namespace {

TEST(ListBox, SettingADifferentListIndexRunsClickInsideTheSetter) {
    tk::Form f("F");
    tk::ListBox l(&f, "L");
    for (auto s : {"a", "b", "c"}) l.AddItem(s);
    std::vector<int> seen;
    // The handler reads the index back, so the list shows that the new value is already stored
    // when Click runs.
    l.Click = [&] { seen.push_back(l.ListIndex()); };
    l.setListIndex(1);
    l.setListIndex(1);
    l.setListIndex(7);  // beyond the rows: ignored
    l.setListIndex(-1);
    EXPECT_EQ(seen, (std::vector<int>{1, -1}));
}

TEST(ListBox, RemovingRowsKeepsTheSelectionOnItsRowWithoutClick) {
    tk::Form f("F");
    tk::ListBox l(&f, "L");
    for (auto s : {"a", "b", "c", "d"}) l.AddItem(s);
    l.setListIndex(2);
    int clicks = 0;
    l.Click = [&] { ++clicks; };
    // Row 2 ("c") is selected, so taking out row 0 moves the selection to 1; taking out row 1 then
    // removes the selected row itself and leaves -1.
    EXPECT_TRUE(l.RemoveItem(0));
    EXPECT_EQ(l.ListIndex(), 1);
    EXPECT_EQ(l.List(1), "c");
    EXPECT_TRUE(l.RemoveItem(1));
    EXPECT_EQ(l.ListIndex(), -1);
    EXPECT_FALSE(l.RemoveItem(9));
    EXPECT_EQ(l.List(9), QString());
    l.Clear();
    EXPECT_EQ(l.ListCount(), 0);
    EXPECT_EQ(clicks, 0);
}

TEST(ListBox, TopIndexIsLimitedByTheWholeRowsShownAndFollowsTheSelection) {
    tk::Form f("F");
    tk::ListBox l(&f, "L");
    l.setBorderStyle(0);
    const int row = QFontMetrics(l.Font()).height();
    // Without a border the whole height belongs to the rows: ten rows at 15 units a pixel, plus
    // 7/15 of a row that must not be counted.
    l.setHeight(row * 10 * 15.0f + row * 7.0f);  // ten whole rows and part of one
    ASSERT_EQ(l.visibleRows(), 10);
    for (int i = 0; i < 100; ++i) l.AddItem(QString::number(i));
    l.setTopIndex(45);
    EXPECT_EQ(l.TopIndex(), 45);
    // With 100 rows and 10 shown, the last possible top row is 100 - 10 = 90.
    l.setTopIndex(150);
    EXPECT_EQ(l.TopIndex(), 90);
    l.setTopIndex(-3);
    EXPECT_EQ(l.TopIndex(), 0);
    // From top row 0 the list scrolls just far enough to make row 30 the last one shown: 30 - 10 +
    // 1 = 21.
    l.setListIndex(30);
    EXPECT_EQ(l.TopIndex(), 21) << "the selected row is scrolled into view";
}

// An empty list, copied and sized, has no rows to measure: it looks for no font until it has
// rows, and then counts them in its own font.
TEST(ListBox, AnEmptyListLooksForNoFontUntilItHasRows) {
    const QString family = QStringLiteral("Kvadrik Empty List Sans");
    FontRequests fonts;
    tk::Form f("F");
    tk::ControlArray<tk::ListBox> lists(&f, "List");
    QFont font(family);
    font.setPixelSize(30);
    lists(0).setFont(font);
    lists(0).setBorderStyle(0);
    lists(0).Move(0, 0, 3000, 1500);
    tk::ListBox& l = lists.Load(1);
    // 4500 units are 300 pixels, the figure divided by the row height below.
    l.setHeight(4500);
    l.setTopIndex(3);
    EXPECT_EQ(l.TopIndex(), 0);
    EXPECT_FALSE(fonts.asked(family));

    for (int i = 0; i < 20; ++i) l.AddItem(QString::number(i));
    // Selecting the last row scrolls to the end. If a row were 35 pixels high, 300 / 35 gives 8
    // whole rows and a top row of 20 - 8 = 12.
    l.setListIndex(19);
    EXPECT_TRUE(fonts.asked(family));
    const int rows = static_cast<int>(300 / QFontMetrics(font).height());
    EXPECT_EQ(l.visibleRows(), rows);
    EXPECT_EQ(l.TopIndex(), 20 - rows);
}

TEST(TextBox, ChangeRunsOnlyWhenTheTextReallyChanges) {
    tk::Form f("F");
    tk::TextBox t(&f, "Txt");
    QStringList seen;
    t.Change = [&] { seen << t.Text(); };
    t.setText("Save");
    t.setText("Save");
    t.setText("");
    t.setMaxLength(3);
    // The text is cut to three characters before Change runs, so the handler sees "abc".
    t.setText("abcdef");
    EXPECT_EQ(seen, (QStringList{"Save", "", "abc"}));
}

TEST(ScrollBar, ValueStaysInAReversedRangeAndUserDragsScrollThenChange) {
    tk::Form f("F");
    tk::HScrollBar s(&f, "HScrollTR");
    s.setMin(250);
    s.setMax(10);
    EXPECT_EQ(s.Value(), 250) << "raising Min above the value pulls the value up";
    QStringList log;
    s.Change = [&] { log << QStringLiteral("change %1").arg(s.Value()); };
    s.Scroll = [&] { log << QStringLiteral("scroll %1").arg(s.Value()); };
    s.setValue(200);
    // 300 lies outside the range 10 to 250 and is pulled to 250, which still differs from 200 and
    // so runs Change.
    s.setValue(300);
    s.setSmallChange(5);
    s.userLine(1);  // towards Max, which is the smaller number here
    s.userDrag(120);
    s.userDrag(130);
    // Dragging ran Scroll alone; letting go runs Change, although the value is already 130.
    s.userRelease(130);
    EXPECT_EQ(log, (QStringList{"change 200", "change 250", "change 245", "scroll 120",
                                "scroll 130", "change 130"}));
}

TEST(OptionButton, SettingOneClearsTheOthersOfItsContainer) {
    tk::Form f("F");
    tk::OptionButton a(&f, "O1"), b(&f, "O2");
    tk::Form g("G");
    tk::OptionButton other(&g, "O3");
    int clicks = 0;
    b.Click = [&] { ++clicks; };
    other.setValue(true);
    a.setValue(true);
    b.setValue(true);
    // Setting a button that is already on runs no second Click.
    b.setValue(true);
    EXPECT_FALSE(a.Value());
    EXPECT_TRUE(b.Value());
    EXPECT_TRUE(other.Value());
    EXPECT_EQ(clicks, 1);
}

TEST(CheckBoxAndCombo, CodeChangesRunClickAndTheComboFollowsItsText) {
    tk::Form f("F");
    tk::CheckBox c(&f, "Check1");
    int clicks = 0;
    c.Click = [&] { ++clicks; };
    c.setValue(1);
    c.setValue(1);
    c.userToggle();
    EXPECT_EQ(c.Value(), 0);
    EXPECT_EQ(clicks, 2);

    tk::ComboBox combo(&f, "Combo1");
    for (auto s : {"Никогда", "1", "3"}) combo.AddItem(QString::fromUtf8(s));
    int changes = 0, picks = 0;
    combo.Change = [&] { ++changes; };
    combo.Click = [&] { ++picks; };
    // The totals at the end, one pick and two changes, match this one choice by index and the two
    // setText calls after it.
    combo.setListIndex(2);
    EXPECT_EQ(combo.Text(), "3");
    combo.setText("Никогда");
    EXPECT_EQ(combo.ListIndex(), 0);
    combo.setText("12");
    EXPECT_EQ(combo.ListIndex(), -1);
    EXPECT_EQ(picks, 1);
    EXPECT_EQ(changes, 2);
}

}  // namespace
