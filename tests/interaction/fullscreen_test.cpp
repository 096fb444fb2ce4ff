#include <QPolygon>
#include <map>

#include "settings/record.h"
#include "window_fixture.h"

namespace {

using ibtest::SkinWindow;

constexpr float SW = 1024 * 15, SH = 768 * 15;

QRectF rectOf(const tk::Control& c) {
    return QRectF(c.Left(), c.Top(), c.Width(), c.Height());
}

class FullScreen : public SkinWindow {
  protected:
    void SetUp() override {
        SkinWindow::SetUp();
        // A shaped skin: the full-screen window must be a plain rectangle all the same, and
        // get its shape back after.
        record::Writer r;
        const int pts[][2] = {{10, 0}, {400, 0}, {400, 300}, {0, 290}, {0, 0}};
        r.number(4);
        for (const auto& p : pts) {
            r.number(p[0]);
            r.number(p[1]);
        }
        dir.file(QStringLiteral("rgn.dat"), r.bytes());
        w.sLoad(dir.s2p());
        ASSERT_TRUE(w.region().has_value());
    }

    // Everything full screen moves, and whether it shows.
    std::map<QString, std::pair<QRectF, bool>> snapshot() {
        std::map<QString, std::pair<QRectF, bool>> m;
        auto add = [&](const QString& n, const tk::Control& c) { m[n] = {rectOf(c), c.Visible()}; };
        for (int p = 2; p <= 12; ++p) add(QStringLiteral("Pict%1").arg(p), w.Pict(p));
        for (int i = 1; i <= w.nBtn; ++i) add(QStringLiteral("BTN%1").arg(i), w.BTN(i));
        add(QStringLiteral("VS1"), w.VS(1));
        add(QStringLiteral("VSV1"), w.VSV(1));
        add(QStringLiteral("VEKR"), w.VEKR);
        add(QStringLiteral("window"), w);
        return m;
    }
};

TEST_F(FullScreen, CoversTheScreenWithThePlaylistColumnAtTheRightEdge) {
    w.PanL.setVisible(true);
    w.full();
    EXPECT_EQ(w.WindowState(), tk::StateMaximized);
    EXPECT_EQ(rectOf(w), QRectF(0, 0, SW, SH));
    EXPECT_EQ(w.region(), std::optional<QRegion>(QRegion(0, 0, 1024, 768)));
    EXPECT_EQ(w.fullScreen.fullRgn, QRegion(0, 0, 1024, 768));
    EXPECT_FALSE(w.PanL.Visible());
    for (int p : {4, 5, 6, 7}) EXPECT_FALSE(w.Pict(p).Visible()) << p;

    // The divider keeps its distance of 1800 from the right edge.
    for (int p : {8, 10, 11}) EXPECT_EQ(w.Pict(p).Left(), SW - 1800) << p;
    EXPECT_EQ(w.Pict(9).Left(), SW - 75);
    EXPECT_EQ(w.Pict(12).Left(), SW - 75);  // lined up with piece 9
    EXPECT_EQ(rectOf(w.Pict(3)), QRectF(SW - 600, SH - 600, 600, 600));
    for (int p : {8, 9, 10}) EXPECT_EQ(w.Pict(p).Top(), 0) << p;
    EXPECT_EQ(w.Pict(11).Top(), SH - 600 - 105);
    EXPECT_EQ(w.Pict(12).Top(), SH - 600);
    EXPECT_EQ(rectOf(w.Pict(2)), QRectF(0, SH - 300, SW, 300));

    EXPECT_EQ(rectOf(w.VEKR), QRectF(0, 0, SW - 1800, SH - 600));
    EXPECT_EQ(rectOf(w.vek2), rectOf(w.VEKR));
    // The box reaches piece 9 as the loader places it: its Left + Width = piece 9 + 120.
    EXPECT_EQ(rectOf(w.List(1)),
              QRectF(SW - 1800 + 60 - 10, 90 - 10, 1795, SH - 90 - 105 - 600 + 30));
}

TEST_F(FullScreen, TopStripButtonsHideAndColumnElementsShift) {
    w.full();
    EXPECT_FALSE(w.BTN(3).Visible());  // Top 30: in the top strip
    // Button 4 follows the right edge (resize), then moves up by piece 10's height and
    // right by piece 5's width.
    EXPECT_EQ(w.BTN(4).Left(), SW - 1500 + 90);
    EXPECT_EQ(w.BTN(4).Top(), 1500 - 90);
    EXPECT_TRUE(w.BTN(4).Visible());
    EXPECT_EQ(w.VS(1).Left(), SW - 300 + 90);
    EXPECT_EQ(w.VS(1).Top(), 600 - 90);
    EXPECT_EQ(w.VSV(1).Left(), w.VS(1).Left());
    // Outside the column: follows the edges only.
    EXPECT_EQ(w.BTN(1).Left(), 300);
    EXPECT_EQ(w.BTN(1).Top(), SH - 300);
}

TEST_F(FullScreen, RoundTripGivesEverythingBack) {
    // A selected entry: the playlist-scroll thumb then has its place from the playlist.
    h.addEntry(QStringLiteral("/movies/a.swf"));
    w.List(1).setListIndex(0);
    const auto before = snapshot();
    const std::optional<QRegion> shape = w.region();
    w.full();
    w.full();
    EXPECT_EQ(w.WindowState(), tk::StateNormal);
    const auto after = snapshot();
    for (const auto& [name, v] : before) {
        EXPECT_EQ(after.at(name).first, v.first) << name.toStdString();
        EXPECT_EQ(after.at(name).second, v.second) << name.toStdString();
    }
    EXPECT_EQ(w.region(), shape);
    EXPECT_FALSE(w.PanL.Visible());
    // The box is placed by the full-screen rule on the way back too.
    EXPECT_EQ(rectOf(w.List(1)),
              QRectF(4250, 440, 5835 - 4250 + 120, 4500 - 90 - 105 - 600 + 30 - 360));
}

TEST_F(FullScreen, RoundTripAfterADragKeepsTheDraggedFrame) {
    w.frameDrag.growRight(900);
    w.frameDrag.moveDivider(-300);
    const auto before = snapshot();
    w.full();
    EXPECT_EQ(w.Pict(8).Left(), SW - (6900 - 4800));
    w.full();
    const auto after = snapshot();
    for (const auto& [name, v] : before) EXPECT_EQ(after.at(name), v) << name.toStdString();
    // Piece 12's Top is kept as a whole number of twips.
    w.Pict(12).setTop(4000.5f);
    w.full();
    w.full();
    EXPECT_EQ(w.Pict(12).Top(), 4000);
    // Beyond 16 bits (a window taller than 2184 pixels) it is still kept.
    w.Pict(12).setTop(40001.5f);
    w.full();
    w.full();
    EXPECT_EQ(w.Pict(12).Top(), 40002);
}

TEST_F(FullScreen, HiddenPlaylistColumnGivesThePaneTheWholeWidth) {
    w.Pl();
    ASSERT_TRUE(w.plhide);
    w.full();
    EXPECT_EQ(w.VEKR.Width(), SW);
    w.full();
    EXPECT_EQ(w.VEKR.Width(), 5910 - 90);  // reaches piece 5
    EXPECT_EQ(w.VEKR.Left(), 90);
}

// The button is pressed only while held: each toggle, entering and leaving, returns it to
// normal (it stayed pressed in the window after leaving).
TEST_F(FullScreen, EachToggleReturnsTheFullScreenButtonToNormal) {
    const QString word = QString::fromUtf8("Полноэкранный_режим");
    ASSERT_EQ(w.buttons.btnCmd[3], word);
    for (int toggle = 0; toggle < 2; ++toggle) {
        w.BTN(3).setPicture(w.BTN3(3).Picture());  // as the release left it
        w.full();
        EXPECT_EQ(w.BTN(3).Picture(), w.BTN1(3).Picture()) << toggle;
    }
    EXPECT_EQ(w.WindowState(), tk::StateNormal);
}

// A bottom strip taller than the corner picture: in full screen the pane ends above the
// strip, so the controls on it stay in sight (the pane covered them all).
TEST_F(FullScreen, APaneNeverCoversATallBottomStrip) {
    dir.picture(QStringLiteral("6.bmp"), 30, 60);  // 900 twips, the corner 600
    w.sLoad(dir.s2p());
    ASSERT_EQ(w.Pict(2).Height(), 900);
    w.full();
    EXPECT_EQ(w.VEKR.Top() + w.VEKR.Height(), SH - 900);
    EXPECT_EQ(w.Pict(2).Top(), SH - 900);
    w.full();
    EXPECT_EQ(w.VEKR.Height(), 4500 - 360 - 900);
}

}  // namespace
