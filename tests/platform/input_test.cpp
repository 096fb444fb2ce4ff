/*
 * Feeds mouse and key input straight into the toolkit and compares the handler calls that come
 * out. A mouse call names the control under the pointer and a position in that control's twips;
 * the toolkit then picks the receiver, which can be the control holding the capture or an enabled
 * container, and converts the position for it. Keys go by focus instead. The toolkit is one shared
 * instance, so a button left down in one case could carry its capture into the next.
 */
#include <gtest/gtest.h>

#include "print.h"

#include <QStringList>

#include "platform/toolkit/checkbox.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/listbox.h"
#include "platform/toolkit/picturebox.h"
#include "platform/toolkit/toolkit.h"

namespace {

// A form with two boxes side by side that log their mouse events.
struct Fixture {
    // The form comes first among the members because the boxes take its address: it is built
    // before them and destroyed after them.
    tk::Form f{"F"};
    tk::PictureBox a{&f, "A"};
    tk::PictureBox b{&f, "B"};
    QStringList log;

    Fixture() {
        f.setBorderStyle(tk::BorderNone);
        f.Move(15000, 15000, 6000, 3000);
        a.Move(0, 0, 1500, 1500);
        // B starts 3000 twips right of A with their tops level, so a point 30,45 in B is 3030,45
        // in A. A is 1500 wide, which puts all of B outside it.
        b.Move(3000, 0, 1500, 1500);
        watch(a);
        watch(b);
    }
    // The handlers copy the name and the formatter, which end with this call, but reach the log
    // through the fixture. A watched control must therefore not fire events after the fixture is
    // gone.
    void watch(tk::Control& c) {
        const QString n = c.Name();
        auto pt = [](float x, float y) { return QStringLiteral("%1,%2").arg(x).arg(y); };
        c.MouseDown = [=, this](int bt, int, float x, float y) {
            log << n + " down" + QString::number(bt) + " " + pt(x, y);
        };
        c.MouseMove = [=, this](int, int, float x, float y) { log << n + " move " + pt(x, y); };
        c.MouseUp = [=, this](int bt, int, float x, float y) {
            log << n + " up" + QString::number(bt) + " " + pt(x, y);
        };
        c.Click = [=, this] { log << n + " click"; };
        c.DblClick = [=, this] { log << n + " dblclick"; };
    }
};

TEST(Input, ThePressingControlKeepsMovesAndReleaseInItsOwnTwips) {
    Fixture t;
    auto& kit = tk::Toolkit::instance();
    kit.mouseDown(t.a, 1, 0, 150, 150);
    kit.mouseMove(t.b, 1, 0, 30, 45);  // over B, 3000 twips right of A
    kit.mouseUp(t.b, 1, 0, 30, 45);
    kit.mouseMove(t.b, 0, 0, 60, 60);  // released: moves go where the pointer is
    EXPECT_EQ(t.log,
              (QStringList{"A down1 150,150", "A move 3030,45", "A up1 3030,45", "B move 60,60"}))
        << "no Click: released outside A";
    // The last release has given the capture up.
    EXPECT_EQ(kit.capture(), nullptr);
}

TEST(Input, ClickFollowsAReleaseInsideAndDoubleClickFollowsTheWindowsOrder) {
    Fixture t;
    auto& kit = tk::Toolkit::instance();
    kit.mouseDown(t.a, 1, 0, 10, 10);
    kit.mouseUp(t.a, 1, 0, 20, 20);
    // The double click stands in for the second press, so no second down is logged, and the
    // release that ends it gives no second click.
    kit.mouseDoubleClick(t.a, 1, 0, 20, 20);
    kit.mouseUp(t.a, 1, 0, 20, 20);
    EXPECT_EQ(t.log, (QStringList{"A down1 10,10", "A up1 20,20", "A click", "A dblclick",
                                  "A up1 20,20"}));
    t.log.clear();
    kit.mouseDown(t.a, 2, 0, 10, 10);
    kit.mouseUp(t.a, 2, 0, 10, 10);
    EXPECT_EQ(t.log, (QStringList{"A down2 10,10", "A up2 10,10"})) << "Click is the left button's";
}

TEST(Input, ADisabledControlPassesItsInputToItsContainer) {
    Fixture t;
    tk::PictureBox inner(&t.b, "I");
    // This offset is added when input passes to B: 15 + 300 = 315 and 30 + 450 = 480.
    inner.Move(300, 450, 600, 600);
    inner.setEnabled(false);
    t.watch(inner);
    auto& kit = tk::Toolkit::instance();
    kit.mouseDown(inner, 1, 0, 15, 30);
    kit.mouseUp(inner, 1, 0, 15, 30);
    EXPECT_EQ(t.log, (QStringList{"B down1 315,480", "B up1 315,480", "B click"}));
    // The children of a disabled control are disabled with it (the movie in the video pane).
    t.log.clear();
    tk::PictureBox movie(&inner, "M");
    // The movie itself is enabled; only its container is not. Input climbs two levels and gathers
    // both offsets: 0 + 15 + 300 = 315 and 0 + 15 + 450 = 465.
    movie.Move(15, 15, 150, 150);
    t.watch(movie);
    kit.mouseDown(movie, 1, 0, 0, 0);
    kit.mouseUp(movie, 1, 0, 0, 0);
    EXPECT_EQ(t.log, (QStringList{"B down1 315,465", "B up1 315,465", "B click"}));
}

// Two buttons held on A: releasing one keeps A's capture for the other, whether the second
// press came on A itself or with the pointer over B, and whichever button goes up first.
TEST(Input, ReleasingOneOfTwoHeldButtonsKeepsTheCaptureOfTheOther) {
    // The second button is pressed and released first, while the first stays down throughout; the
    // numbers are button values, with 1 the left one.
    struct Case {
        bool secondOnB;
        int first, second;
    };
    for (const Case& c :
         {Case{false, 1, 2}, Case{true, 1, 2}, Case{true, 2, 1}, Case{false, 2, 4}}) {
        SCOPED_TRACE(QStringLiteral("first %1, second %2 %3")
                         .arg(c.first)
                         .arg(c.second)
                         .arg(c.secondOnB ? "over B" : "on A")
                         .toStdString());
        Fixture t;
        auto& kit = tk::Toolkit::instance();
        kit.mouseDown(t.a, c.first, 0, 150, 150);
        tk::Control& second = c.secondOnB ? static_cast<tk::Control&>(t.b) : t.a;
        const float x = c.secondOnB ? 30 : 150;
        kit.mouseDown(second, c.second, 0, x, 150);
        kit.mouseUp(second, c.second, 0, x, 150);
        // Giving up the capture at this release would send the move below to B.
        EXPECT_EQ(kit.capture(), &t.a);
        kit.mouseMove(t.b, c.first, 0, 60, 60);
        kit.mouseUp(t.b, c.first, 0, 60, 60);
        EXPECT_EQ(kit.capture(), nullptr);
        const QString at = c.secondOnB ? QStringLiteral("3030,150") : QStringLiteral("150,150");
        // No case logs a click: wherever the left button takes part, it is released over B and so
        // outside A.
        EXPECT_EQ(t.log,
                  (QStringList{QStringLiteral("A down%1 150,150").arg(c.first),
                               QStringLiteral("A down%1 ").arg(c.second) + at,
                               QStringLiteral("A up%1 ").arg(c.second) + at, "A move 3060,60",
                               QStringLiteral("A up%1 3060,60").arg(c.first)}));
    }
}

// A double click of another button while one is held (the window system sends it in place of
// the second press) goes to the control holding the capture, which keeps it.
TEST(Input, ADoubleClickWhileAButtonIsHeldKeepsTheCapture) {
    Fixture t;
    auto& kit = tk::Toolkit::instance();
    kit.mouseDown(t.a, 1, 0, 150, 150);
    kit.mouseDown(t.b, 2, 0, 30, 150);
    kit.mouseUp(t.b, 2, 0, 30, 150);
    // While A holds the capture this reaches it as a plain press: the log shows a second down2 and
    // no dblclick. The position is converted as for a press, 3000 + 30 = 3030.
    kit.mouseDoubleClick(t.b, 2, 0, 30, 150);
    kit.mouseUp(t.b, 2, 0, 30, 150);
    EXPECT_EQ(kit.capture(), &t.a);
    kit.mouseMove(t.b, 1, 0, 60, 60);
    kit.mouseUp(t.b, 1, 0, 60, 60);
    EXPECT_EQ(kit.capture(), nullptr);
    EXPECT_EQ(t.log, (QStringList{"A down1 150,150", "A down2 3030,150", "A up2 3030,150",
                                  "A down2 3030,150", "A up2 3030,150", "A move 3060,60",
                                  "A up1 3060,60"}));
}

TEST(Input, CaptureEndsWhenTheCapturingControlIsDestroyed) {
    Fixture t;
    auto& kit = tk::Toolkit::instance();
    {
        tk::PictureBox gone(&t.f, "G");
        gone.Move(0, 0, 100, 100);
        // The button is still held when the box goes out of scope, so its destruction has to clear
        // the capture or the toolkit would keep a dangling pointer.
        kit.mouseDown(gone, 1, 0, 5, 5);
        EXPECT_EQ(kit.capture(), &gone);
    }
    EXPECT_EQ(kit.capture(), nullptr);
    // The late release goes to the control it names. A never had the press, so it gets the up
    // without a click.
    kit.mouseUp(t.a, 1, 0, 5, 5);
    EXPECT_EQ(t.log, (QStringList{"A up1 5,5"}));
}

TEST(Input, KeysGoToTheFocusHolderAfterItsFormWithKeyPreview) {
    tk::Form f("F");
    tk::PictureBox p(&f, "P");
    QStringList log;
    // The key is passed by reference, so the form can change it before the box sees it; setting it
    // to 0 keeps it from the box.
    f.KeyDown = [&](int& k, int s) {
        log << QStringLiteral("form %1 %2").arg(k).arg(s);
        if (k == 27) k = 0;
    };
    p.KeyDown = [&](int& k, int) { log << QStringLiteral("box %1").arg(k); };
    p.GotFocus = [&] { log << "got"; };
    p.LostFocus = [&] { log << "lost"; };
    auto& kit = tk::Toolkit::instance();
    p.SetFocus();
    // KeyPreview is still off, so only the box hears this key.
    kit.keyDown(65, 2);
    f.KeyPreview = true;
    kit.keyDown(66, 0);
    kit.keyDown(27, 0);
    f.SetFocus();
    EXPECT_TRUE(f.hasFocus());
    // The form now holds the focus itself and logs the key once, though KeyPreview is still on.
    kit.keyDown(67, 1);
    EXPECT_EQ(log, (QStringList{"got", "box 65", "form 66 0", "box 66", "form 27 0", "lost",
                                "form 67 1"}));
}

TEST(Input, ALeftClickTogglesACheckBoxAndAPressSelectsAListRow) {
    tk::Form f("F");
    tk::CheckBox box(&f, "Check1");
    box.Move(0, 0, 1200, 255);
    int boxClicks = 0;
    box.Click = [&] { ++boxClicks; };
    auto& kit = tk::Toolkit::instance();
    kit.mouseDown(box, 1, 0, 10, 10);
    kit.mouseUp(box, 1, 0, 10, 10);
    EXPECT_EQ(box.Value(), 1);
    EXPECT_EQ(boxClicks, 1) << "one Click, from the value change";

    tk::ListBox list(&f, "List");
    // Without a border the rows start at the top edge, so the positions below can be plain
    // multiples of the row height.
    list.setBorderStyle(0);
    list.Move(0, 0, 3000, 3000);
    for (auto s : {"1. a.swf", "2. b.swf", "3. c.swf"}) list.AddItem(s);
    QStringList log;
    list.MouseDown = [&](int, int, float, float) {
        log << QStringLiteral("down %1").arg(list.ListIndex());
    };
    list.Click = [&] { log << QStringLiteral("click %1").arg(list.ListIndex()); };
    // Row height comes in pixels and mouse positions are twips, hence the 15. One and a half rows
    // down is the middle of row 1; five rows down is past the three there are.
    const float row = list.rowHeightPx() * 15.0f;
    kit.mouseDown(list, 1, 0, 100, row * 1.5f);
    kit.mouseUp(list, 1, 0, 100, row * 1.5f);
    kit.mouseDown(list, 1, 0, 100, row * 5);  // below the rows: the selection stays
    kit.mouseUp(list, 1, 0, 100, row * 5);
    // MouseDown runs before the selection moves, so the first press still logs -1. The press below
    // the rows changes no selection and gives no click.
    EXPECT_EQ(log, (QStringList{"down -1", "click 1", "down 1"}));
}

}  // namespace
