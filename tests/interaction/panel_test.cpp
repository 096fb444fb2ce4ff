#include "window_fixture.h"

namespace {

using ibtest::SkinWindow;

constexpr float SW = 1024 * 15, SH = 768 * 15;

// The window's stays-on-top flag (the panel's own `topmost` is the wish that ontop toggles).
bool onTop(const tk::Form& f) {
    return f.topmost();
}

class Panel : public SkinWindow {};

TEST_F(Panel, WindowedTogglesThePanelAndTheColumnCover) {
    // After the load: pane 4110 x 3840 (down to piece 2, up to the divider), panel hidden.
    w.vispan();
    EXPECT_TRUE(w.PanL.Visible());
    EXPECT_EQ(w.PanL.Top(), 4500 - 450);
    EXPECT_EQ(w.VEKR.Height(), 4500 - 360 - 450);
    EXPECT_EQ(w.VEKR.Width(), 6000 - 90 - 90);  // over the playlist column

    w.vispan();
    EXPECT_FALSE(w.PanL.Visible());
    EXPECT_EQ(w.VEKR.Height(), 3840);
    EXPECT_EQ(w.VEKR.Width(), 4110);
}

TEST_F(Panel, WithTheColumnHiddenOnlyTheHeightChanges) {
    w.Pl();
    ASSERT_EQ(w.VEKR.Width(), 5820);
    for (int k = 0; k < 2; ++k) {
        w.vispan();
        EXPECT_EQ(w.PanL.Visible(), k == 0);
        EXPECT_EQ(w.VEKR.Height(), k == 0 ? 3690 : 3840);
        EXPECT_EQ(w.VEKR.Width(), 5820);
    }
}

TEST_F(Panel, PanelAsHighAsTheBottomPieceCountsAsShown) {
    dir.picture(QStringLiteral("1.bmp"), 300, 20);  // 300 twips, as piece 2
    w.sLoad(dir.s2p());
    w.vispan();
    EXPECT_FALSE(w.PanL.Visible());
    EXPECT_EQ(w.VEKR.Height(), 3840);
}

TEST_F(Panel, FullScreenAlternatesHeightAndWidthAndLeavesThePanel) {
    w.full();
    const float heights[] = {SH, SH - 300, SH};
    const float widths[] = {SW, SW - 1800, SW};
    for (int k = 0; k < 3; ++k) {
        w.vispan();
        EXPECT_EQ(w.VEKR.Height(), heights[k]) << k;
        EXPECT_EQ(w.VEKR.Width(), widths[k]) << k;
        EXPECT_FALSE(w.PanL.Visible()) << k;
    }
    w.Pl();  // column hidden: the pane keeps the screen's width
    ASSERT_EQ(w.VEKR.Width(), SW);
    w.vispan();
    EXPECT_EQ(w.VEKR.Width(), SW);
}

TEST_F(Panel, ClicksOnTheMovie) {
    auto& tkit = tk::Toolkit::instance();
    tkit.mouseDown(w.Sml, tk::ButtonRight, 0, 7, 7);
    tkit.mouseUp(w.Sml, tk::ButtonRight, 0, 7, 7);
    EXPECT_TRUE(w.PanL.Visible());
    EXPECT_FALSE(w.playback.payzed);

    w.SetFocus();
    tkit.mouseDown(w.Sml, tk::ButtonLeft, 0, 7, 7);
    EXPECT_TRUE(w.playback.payzed);
    EXPECT_EQ(flash().count(QStringLiteral("Stop")), 1);
    EXPECT_TRUE(w.hasFocus());
    tkit.mouseUp(w.Sml, tk::ButtonLeft, 0, 7, 7);
    EXPECT_TRUE(gl().hasFocus());

    tkit.mouseDown(w.Sml, tk::ButtonMiddle, 0, 7, 7);
    tkit.mouseUp(w.Sml, tk::ButtonMiddle, 0, 7, 7);
    EXPECT_FALSE(w.playback.payzed);
    EXPECT_EQ(flash().count(QStringLiteral("Play")), 1);
    EXPECT_TRUE(w.PanL.Visible());  // only the right button toggles the panel
}

TEST_F(Panel, CaptionReleaseAndTextFieldPressGiveTheFocusBack) {
    auto& tkit = tk::Toolkit::instance();
    // Text fields are display-only: no typing, and never the keyboard.
    EXPECT_TRUE(w.Text1(1).Locked());
    EXPECT_FALSE(w.Text1(1).TakesFocus());
    struct Step {
        tk::Control* c;
        bool press;
    } steps[] = {{&w.Label(1), false}, {&w.Text1(1), true}};
    for (const Step& s : steps) {
        for (bool shown : {true, false}) {
            gl().setVisible(shown);
            w.SetFocus();
            if (s.press) {
                tkit.mouseDown(*s.c, tk::ButtonLeft, 0, 10, 10);
                EXPECT_EQ(gl().hasFocus(), shown) << s.c->Name().toStdString();
                tkit.mouseUp(*s.c, tk::ButtonLeft, 0, 10, 10);
            } else {
                tkit.mouseDown(*s.c, tk::ButtonLeft, 0, 10, 10);
                EXPECT_TRUE(w.hasFocus()) << s.c->Name().toStdString();
                tkit.mouseUp(*s.c, tk::ButtonLeft, 0, 10, 10);
                EXPECT_EQ(gl().hasFocus(), shown) << s.c->Name().toStdString();
            }
        }
    }
}

TEST_F(Panel, OnTopTogglesStackingOnly) {
    const QRectF place(w.Left(), w.Top(), w.Width(), w.Height());
    w.ontop(w);
    EXPECT_TRUE(w.panel.topmost);
    EXPECT_TRUE(onTop(w));
    w.ontop(w);
    EXPECT_FALSE(w.panel.topmost);
    EXPECT_FALSE(onTop(w));
    EXPECT_EQ(QRectF(w.Left(), w.Top(), w.Width(), w.Height()), place);
    EXPECT_TRUE(gl().hasFocus());  // never activated
    w.Hide();
    w.ontop(w);  // shows a hidden window, still without activating it
    EXPECT_TRUE(w.Visible());
    EXPECT_TRUE(gl().hasFocus());
}

TEST_F(Panel, AfterASkinLoadTwoCallsPutTheWindowOnTopAgain) {
    w.ontop(w);
    w.sLoad(dir.s2p());
    EXPECT_TRUE(w.panel.topmost);
    EXPECT_FALSE(onTop(w));
    w.ontop(w);
    EXPECT_FALSE(onTop(w));
    w.ontop(w);
    EXPECT_TRUE(onTop(w));
}

}  // namespace
