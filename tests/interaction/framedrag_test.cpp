#include <map>

#include "window_fixture.h"

namespace {

using ibtest::SkinWindow;

QRectF rectOf(const tk::Control& c) {
    return QRectF(c.Left(), c.Top(), c.Width(), c.Height());
}

// Everything a drag places (twips, window coordinates), to compare before and after.
std::map<QString, QRectF> layoutOf(FrmOBH& w) {
    std::map<QString, QRectF> m;
    for (int p = 2; p <= 12; ++p) m[QStringLiteral("Pict%1").arg(p)] = rectOf(w.Pict(p));
    m[QStringLiteral("List1")] = rectOf(w.List(1));
    m[QStringLiteral("VEKR")] = rectOf(w.VEKR);
    m[QStringLiteral("BTN2")] = rectOf(w.BTN(2));
    return m;
}

void expectSameLayout(const std::map<QString, QRectF>& a, const std::map<QString, QRectF>& b) {
    for (const auto& [name, r] : a) EXPECT_EQ(b.at(name), r) << name.toStdString();
}

class FrameDragInput : public SkinWindow {};

TEST_F(FrameDragInput, TopPiecesMoveTheWindowWithTheGrabbedPointUnderThePointer) {
    for (int p : {7, 6}) {
        const float left = w.Left(), top = w.Top();
        const QPointF from = on(w.Pict(p), 100, 100);
        const QPointF to = from + QPointF(450, -300);
        drag(w.Pict(p), from, to);
        EXPECT_EQ(w.Left(), left + 450) << p;
        EXPECT_EQ(w.Top(), top - 300) << p;
        EXPECT_EQ(w.Width(), 6000) << p;
        EXPECT_EQ(w.Height(), 4500) << p;
        EXPECT_EQ(local(w.Pict(p), to), QPointF(100, 100)) << p;
    }
}

TEST_F(FrameDragInput, RightEdgeWidensTheWindowAndMovesTheColumn) {
    const auto before = layoutOf(w);
    const QPointF from = on(w.Pict(5), 45, 1000);
    drag(w.Pict(5), from, from + QPointF(600, 0));
    EXPECT_EQ(w.Width(), 6600);
    EXPECT_EQ(w.Left(), 1500);
    for (int p : {6, 3, 8, 9, 10, 11, 12})
        EXPECT_EQ(w.Pict(p).Left(), before.at(QStringLiteral("Pict%1").arg(p)).left() + 600) << p;
    EXPECT_EQ(w.Pict(5).Left(), 6600 - 90);
    EXPECT_EQ(w.List(1).Left(), 4230 + 600);
    EXPECT_EQ(w.List(1).Width(), 1725);
    EXPECT_EQ(w.VEKR.Width(), 4110 + 600);
    EXPECT_EQ(w.BTN(2).Left(), 5400 + 600);  // right of splitX: follows the edge
    EXPECT_EQ(w.BTN(1).Left(), 300);
    EXPECT_EQ(local(w.Pict(5), from + QPointF(600, 0)), QPointF(45, 1000));
}

TEST_F(FrameDragInput, LeftEdgeMovesWhileTheRightEdgeStaysOnTheScreen) {
    const QPointF right5 = on(w.Pict(5), 0, 0);
    const QPointF right6 = on(w.Pict(6), 0, 0);
    const QPointF from = on(w.Pict(4), 45, 1000);
    drag(w.Pict(4), from, from - QPointF(300, 0));
    EXPECT_EQ(w.Left(), 1200);
    EXPECT_EQ(w.Width(), 6300);
    EXPECT_EQ(on(w.Pict(5), 0, 0), right5);
    EXPECT_EQ(on(w.Pict(6), 0, 0), right6);
    EXPECT_EQ(w.VEKR.Left(), 90);
    EXPECT_EQ(w.VEKR.Width(), 4110 + 300);
}

TEST_F(FrameDragInput, BottomPieceZones) {
    struct Case {
        float x, y;    // press in piece 2 (300 twips high)
        float dx, dy;  // pointer movement
        float left, width, height;
    } cases[] = {
        {1000, 150, 0, 450, 1500, 6000, 4950},    // within 200 of its bottom: height
        {100, 50, -300, 0, 1200, 6300, 4500},     // within 200 of its left end: left edge
        {1000, 50, -300, 450, 1500, 6000, 4500},  // elsewhere: nothing
    };
    for (const Case& c : cases) {
        w.sLoad(dir.s2p());
        w.Move(1500, 1200);
        const QPointF from = on(w.Pict(2), c.x, c.y);
        drag(w.Pict(2), from, from + QPointF(c.dx, c.dy));
        EXPECT_EQ(w.Left(), c.left) << c.x << "," << c.y;
        EXPECT_EQ(w.Width(), c.width) << c.x << "," << c.y;
        EXPECT_EQ(w.Height(), c.height) << c.x << "," << c.y;
    }
    // The height drag carries the column's bottom pieces, the list and the pane.
    w.sLoad(dir.s2p());
    const QPointF from = on(w.Pict(2), 1000, 150);
    drag(w.Pict(2), from, from + QPointF(0, 300));
    EXPECT_EQ(w.Pict(3).Top(), 3900 + 300);
    EXPECT_EQ(w.Pict(12).Top(), 4095 + 300);
    EXPECT_EQ(w.Pict(11).Top(), 4095 + 300);
    EXPECT_EQ(w.Pict(2).Top(), 4500);
    EXPECT_EQ(w.List(1).Height(), 3695 + 300);
    EXPECT_EQ(w.VEKR.Height(), 3840 + 300);
}

TEST_F(FrameDragInput, CornerPieceZones) {
    struct Case {
        float x, y;  // press in piece 3 (600 x 600)
        float width, height;
    } cases[] = {
        {450, 450, 6300, 4650},  // within 300 of both edges: both
        {100, 450, 6000, 4650},  // within 200 of the bottom: height
        {450, 100, 6300, 4500},  // within 200 of the right: width
        {100, 100, 6000, 4500},  // outside every zone: no drag, even after a corner press
    };
    for (const Case& c : cases) {
        w.sLoad(dir.s2p());
        w.Move(1500, 1200);
        // An earlier press in the corner zone must not leave its mode behind.
        down(w.Pict(3), on(w.Pict(3), 450, 450));
        up(w.Pict(3), on(w.Pict(3), 450, 450));
        const QPointF from = on(w.Pict(3), c.x, c.y);
        drag(w.Pict(3), from, from + QPointF(300, 150), 3);
        EXPECT_EQ(w.Width(), c.width) << c.x << "," << c.y;
        EXPECT_EQ(w.Height(), c.height) << c.x << "," << c.y;
    }
}

TEST_F(FrameDragInput, CursorsOfBottomAndCornerPieces) {
    struct Case {
        int piece;
        float x, y;
        int cursor;
    } cases[] = {
        {3, 450, 450, tk::PointerSizeNWSE}, {3, 100, 450, tk::PointerSizeNS},
        {3, 450, 100, tk::PointerSizeWE},   {3, 100, 100, tk::PointerDefault},
        {2, 100, 50, tk::PointerSizeWE},    {2, 1000, 50, tk::PointerDefault},
        {2, 1000, 150, tk::PointerSizeNS},  {2, 100, 150, tk::PointerSizeNS},
    };
    for (const Case& c : cases) {
        tk::PictureBox& p = w.Pict(c.piece);
        move(p, on(p, c.x, c.y), 0);
        EXPECT_EQ(p.MousePointer(), c.cursor) << c.piece << ": " << c.x << "," << c.y;
    }
    for (int p : {4, 5, 8}) EXPECT_EQ(w.Pict(p).MousePointer(), tk::PointerSizeWE) << p;
}

TEST_F(FrameDragInput, DividerTradesListWidthForPaneWidth) {
    const auto before = layoutOf(w);
    const QPointF from = on(w.Pict(8), 30, 75);
    drag(w.Pict(8), from, from + QPointF(300, 0));
    EXPECT_EQ(w.Width(), 6000);
    EXPECT_EQ(w.VEKR.Width(), 4110 + 300);
    EXPECT_EQ(w.List(1).Width(), 1725 - 300);
    EXPECT_EQ(w.List(1).Left(), 4230 + 300);
    for (int p : {8, 10, 11}) EXPECT_EQ(w.Pict(p).Left(), 4200 + 300) << p;
    for (int p : {6, 9, 12})
        EXPECT_EQ(rectOf(w.Pict(p)), before.at(QStringLiteral("Pict%1").arg(p))) << p;
}

TEST_F(FrameDragInput, InFullScreenOnlyTheDividerDrags) {
    w.full();
    ASSERT_EQ(w.WindowState(), tk::StateMaximized);
    const QRectF screen(0, 0, 1024 * 15, 768 * 15);
    drag(w.Pict(3), on(w.Pict(3), 450, 450), on(w.Pict(3), 450, 450) - QPointF(600, 600));
    drag(w.Pict(2), on(w.Pict(2), 1000, 150), on(w.Pict(2), 1000, 150) - QPointF(0, 600));
    drag(w.Pict(8), on(w.Pict(8), 30, 75), on(w.Pict(8), 30, 75) - QPointF(300, 0));
    EXPECT_EQ(rectOf(w), screen);
    EXPECT_EQ(w.Pict(8).Left(), 15360 - 1800 - 300);
    EXPECT_EQ(w.VEKR.Width(), 15360 - 1800 - 300);
}

TEST_F(FrameDragInput, ShrinkingBelowTheDesignWidthStopsAndTheReleaseRestoresIt) {
    const auto loaded = layoutOf(w);
    const QPointF from = on(w.Pict(5), 45, 1000);
    down(w.Pict(5), from);
    for (int k = 1; k <= 3; ++k) move(w.Pict(5), from - QPointF(300 * k, 0));
    EXPECT_EQ(w.Width(), 5700);  // one step below skinW, then the drag stops
    EXPECT_FALSE(w.frameDrag.dragging);
    up(w.Pict(5), from - QPointF(900, 0));
    EXPECT_EQ(w.Width(), 6000);
    // The column is rebuilt from the right edge; piece 12 lines up with piece 9.
    auto after = layoutOf(w);
    EXPECT_EQ(w.Pict(12).Left(), w.Pict(9).Left());
    after.erase(QStringLiteral("Pict12"));
    expectSameLayout(after, loaded);
}

TEST_F(FrameDragInput, ShrinkingFromTheLeftKeepsTheNewLeftEdgeOnRelease) {
    const QPointF from = on(w.Pict(4), 45, 1000);
    drag(w.Pict(4), from, from + QPointF(600, 0), 2);
    EXPECT_EQ(w.Left(), 1800);
    EXPECT_EQ(w.Width(), 6000);
    EXPECT_EQ(w.Pict(6).Left(), 6000 - 1800);
    EXPECT_EQ(w.VEKR.Left(), 90);
    EXPECT_EQ(w.VEKR.Width(), 4110);
}

TEST_F(FrameDragInput, ShrinkingBelowTheDesignHeightRestoresItOnRelease) {
    const QPointF from = on(w.Pict(2), 1000, 150);
    down(w.Pict(2), from);
    for (int k = 1; k <= 3; ++k) move(w.Pict(2), from - QPointF(0, 150 * k));
    EXPECT_EQ(w.Height(), 4350);
    up(w.Pict(2), from - QPointF(0, 450));
    EXPECT_EQ(w.Height(), 4500);
    EXPECT_EQ(w.Pict(2).Top(), 4200);
    EXPECT_EQ(w.Pict(3).Top(), 4500 - 600);  // at the bottom edge, as loaded
    EXPECT_EQ(w.Pict(12).Top(), 4200 - 105);
    EXPECT_EQ(w.Pict(11).Top(), 4200 - 105);
    EXPECT_EQ(w.List(1).Top(), 440);
    EXPECT_EQ(w.List(1).Height(), 4095 - 440 + 40);
    EXPECT_EQ(w.VEKR.Top(), 360);
    EXPECT_EQ(w.VEKR.Height(), 3840);
}

TEST_F(FrameDragInput, NoStepMakesASizeNegative) {
    const QPointF p5 = on(w.Pict(5), 45, 1000);
    down(w.Pict(5), p5);
    move(w.Pict(5), p5 - QPointF(100000, 0));
    EXPECT_EQ(w.Width(), 6000 - 4110);  // the pane had 4110 to give
    EXPECT_EQ(w.VEKR.Width(), 0);
    up(w.Pict(5), p5);

    const QPointF p2 = on(w.Pict(2), 1000, 150);
    down(w.Pict(2), p2);
    move(w.Pict(2), p2 - QPointF(0, 100000));
    EXPECT_EQ(w.Height(), 4500 - 3695);  // the list had the least height to give
    EXPECT_EQ(w.List(1).Height(), 0);
    EXPECT_GE(w.VEKR.Height(), 0);
    up(w.Pict(2), p2);

    w.sLoad(dir.s2p());
    const QPointF p8 = on(w.Pict(8), 30, 75);
    down(w.Pict(8), p8);
    // The divider stops against the column's right side, where it can still be grabbed (it
    // slid under piece 9).
    move(w.Pict(8), p8 + QPointF(100000, 0));
    EXPECT_EQ(w.Pict(8).Left() + w.Pict(8).Width(), w.Pict(9).Left());
    EXPECT_EQ(w.List(1).Width(), 1725 - 1575);
    EXPECT_EQ(w.VEKR.Width(), 4110 + 1575);
    move(w.Pict(8), on(w.Pict(8), 30, 75) - QPointF(100000, 0));
    EXPECT_EQ(w.VEKR.Width(), 0);
    EXPECT_EQ(w.List(1).Width(), 150 + 4110 + 1575);
    up(w.Pict(8), p8);
}

TEST_F(FrameDragInput, DoubleClickOnTopPiecesTogglesFullScreenAndAnyHidesThePanel) {
    w.PanL.setVisible(true);
    doubleClick(w.Pict(5));
    EXPECT_EQ(w.WindowState(), tk::StateNormal);
    EXPECT_FALSE(w.PanL.Visible());

    w.PanL.setVisible(true);
    doubleClick(w.Pict(7));
    EXPECT_EQ(w.WindowState(), tk::StateMaximized);
    EXPECT_FALSE(w.PanL.Visible());
    w.full();
    doubleClick(w.Pict(6));
    EXPECT_EQ(w.WindowState(), tk::StateMaximized);
}

TEST_F(FrameDragInput, ReleaseGivesTheFocusBackAndMovesClearHover) {
    w.SetFocus();
    down(w.Pict(9), on(w.Pict(9), 10, 10));
    up(w.Pict(9), on(w.Pict(9), 10, 10));
    EXPECT_TRUE(gl().hasFocus());

    gl().Hide();
    w.SetFocus();
    down(w.Pict(9), on(w.Pict(9), 10, 10));
    up(w.Pict(9), on(w.Pict(9), 10, 10));
    EXPECT_TRUE(w.hasFocus());

    move(w.BTN(1), on(w.BTN(1), 10, 10), 0);
    ASSERT_EQ(w.BTN(1).Picture(), w.BTN2(1).Picture());
    move(w.Pict(9), on(w.Pict(9), 10, 10), 0);
    EXPECT_EQ(w.BTN(1).Picture(), w.BTN1(1).Picture());
}

}  // namespace

namespace {

// A double click that takes the window to full screen hides the pressed piece, and the
// window system sends that piece no release: the next press belongs to what lies under it.
TEST_F(FrameDragInput, PressAfterADoubleClickThatHidThePieceReachesTheButton) {
    auto& tkit = tk::Toolkit::instance();
    tkit.mouseDown(w.Pict(7), tk::ButtonLeft, 0, 10, 10);
    tkit.mouseUp(w.Pict(7), tk::ButtonLeft, 0, 10, 10);
    tkit.mouseDoubleClick(w.Pict(7), tk::ButtonLeft, 0, 10, 10);
    ASSERT_EQ(w.WindowState(), tk::StateMaximized);
    ASSERT_FALSE(w.Pict(7).Visible());
    int pressed = 0;
    w.BTN.MouseDown = [&](int i, int, int, float, float) { pressed = i; };
    ASSERT_TRUE(w.BTN(4).Visible());
    tkit.mouseDown(w.BTN(4), tk::ButtonLeft, 0, 5, 5);
    tkit.mouseUp(w.BTN(4), tk::ButtonLeft, 0, 5, 5);
    EXPECT_EQ(pressed, 4);
    EXPECT_EQ(tkit.capture(), nullptr);
}

}  // namespace
