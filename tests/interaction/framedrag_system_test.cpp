// Frame drags handed to the window system (as on Wayland) and the sizes it gives followed.
#include <map>
#include <vector>

#include "window_fixture.h"

namespace {

QRectF rectOf(const tk::Control& c) {
    return QRectF(c.Left(), c.Top(), c.Width(), c.Height());
}

std::map<QString, QRectF> layoutOf(FrmOBH& w) {
    std::map<QString, QRectF> m;
    for (int p = 2; p <= 12; ++p) m[QStringLiteral("Pict%1").arg(p)] = rectOf(w.Pict(p));
    m[QStringLiteral("List1")] = rectOf(w.List(1));
    m[QStringLiteral("VEKR")] = rectOf(w.VEKR);
    m[QStringLiteral("BTN2")] = rectOf(w.BTN(2));
    m[QStringLiteral("window")] = rectOf(w);
    return m;
}

// A window system that takes every drag it is asked for (a Wayland compositor) and
// remembers the requests.
class SystemDrag : public ibtest::SkinWindow {
  protected:
    void SetUp() override {
        SkinWindow::SetUp();
        tk::Toolkit::instance().setSystemDragHandler([this](tk::Form& f, int edges) {
            asked.push_back({&f, edges});
            return true;
        });
    }
    void TearDown() override {
        tk::Toolkit::instance().setSystemDragHandler(nullptr);
        SkinWindow::TearDown();
    }
    struct Ask {
        tk::Form* form;
        int edges;
    };
    std::vector<Ask> asked;
};

constexpr int kNone = -1;

TEST_F(SystemDrag, PressesOnTheFrameAskForTheMatchingMoveOrResize) {
    struct Case {
        int piece;
        float x, y;  // the press in the piece's twips
        int edges;   // what the window system is asked for; kNone: nothing
    } cases[] = {
        {7, 100, 100, 0},
        {6, 100, 100, 0},
        {4, 45, 1000, tk::EdgeLeft},
        {5, 45, 1000, tk::EdgeRight},
        {2, 1000, 150, tk::EdgeBottom},
        {2, 100, 50, tk::EdgeLeft},
        {2, 1000, 50, kNone},  // piece 2 outside its zones
        {3, 450, 450, tk::EdgeRight | tk::EdgeBottom},
        {3, 100, 450, tk::EdgeBottom},
        {3, 450, 100, tk::EdgeRight},
        {3, 100, 100, kNone},
        {8, 30, 75, kNone},  // the divider is the program's own drag
        {9, 10, 10, kNone},
    };
    for (const Case& c : cases) {
        asked.clear();
        const auto before = layoutOf(w);
        const QPointF from = on(w.Pict(c.piece), c.x, c.y);
        down(w.Pict(c.piece), from);
        if (c.edges == kNone) {
            EXPECT_TRUE(asked.empty()) << c.piece << " " << c.x << "," << c.y;
            up(w.Pict(c.piece), from);
            continue;
        }
        ASSERT_EQ(asked.size(), 1u) << c.piece << " " << c.x << "," << c.y;
        EXPECT_EQ(asked[0].form, &w);
        EXPECT_EQ(asked[0].edges, c.edges) << c.piece << " " << c.x << "," << c.y;
        // The window system has the pointer now: the press holds no capture, and moves
        // that still come do not drag the window a second time.
        EXPECT_EQ(tk::Toolkit::instance().capture(), nullptr);
        move(w.Pict(c.piece), from + QPointF(300, 300));
        up(w.Pict(c.piece), from + QPointF(300, 300));
        const auto after = layoutOf(w);
        for (const auto& [name, r] : before) EXPECT_EQ(after.at(name), r) << name.toStdString();
    }
}

TEST_F(SystemDrag, NotAskedInFullScreenWhereOnlyTheDividerDrags) {
    w.full();
    ASSERT_EQ(w.WindowState(), tk::StateMaximized);
    for (int p : {7, 3, 4}) {
        down(w.Pict(p), on(w.Pict(p), 450, 450));
        up(w.Pict(p), on(w.Pict(p), 450, 450));
    }
    EXPECT_TRUE(asked.empty());
}

// The window system resizes at any edge keeping the others on the screen: in the window's
// own coordinates the right and bottom edges move, with what is anchored to them.
TEST_F(SystemDrag, SizesTheWindowSystemGivesMoveTheFrameAsADragWould) {
    const auto design = layoutOf(w);
    w.systemResized(6600, 4800);
    EXPECT_EQ(w.Width(), 6600);
    EXPECT_EQ(w.Height(), 4800);
    EXPECT_EQ(w.Left(), 1500);
    for (int p : {6, 3, 8, 9, 10, 11, 12})
        EXPECT_EQ(w.Pict(p).Left(), design.at(QStringLiteral("Pict%1").arg(p)).left() + 600) << p;
    for (int p : {3, 11, 12})
        EXPECT_EQ(w.Pict(p).Top(), design.at(QStringLiteral("Pict%1").arg(p)).top() + 300) << p;
    EXPECT_EQ(w.List(1).Left(), 4230 + 600);
    EXPECT_EQ(w.List(1).Height(), 3695 + 300);
    EXPECT_EQ(w.VEKR.Width(), 4110 + 600);
    EXPECT_EQ(w.VEKR.Height(), 3840 + 300);
    EXPECT_EQ(w.BTN(2).Left(), 5400 + 600);
    EXPECT_EQ(w.BTN(1).Left(), 300);
    // Below the skin's size the window stays at it: the design layout comes back whole.
    w.systemResized(3000, 1500);
    const auto after = layoutOf(w);
    for (const auto& [name, r] : design) EXPECT_EQ(after.at(name), r) << name.toStdString();
}

}  // namespace
