#include <gtest/gtest.h>
#include <QFile>
#include <QFont>

#include "platform/fakes/fake_flash.h"
#include "tests/support/font_requests.h"
#include "tests/support/skin_fixture.h"

using skintest::Harness;
using skintest::SkinDir;

namespace {

QString u(const char* s) {
    return QString::fromUtf8(s);
}

struct Loaded : ::testing::Test {
    Harness h;
    SkinDir d;
    FrmOBH& w = *h.obh;
    void SetUp() override {
        d.writeSkin(skintest::smallSkin());
        d.smallSkinPictures();
        w.sLoad(d.s2p());
    }
};

}  // namespace

TEST_F(Loaded, WindowSizeSplitsAndTemplates) {
    EXPECT_EQ(w.Width(), 6000);
    EXPECT_EQ(w.Height(), 4500);
    EXPECT_EQ(w.skinW, 6000);
    EXPECT_EQ(w.skinH, 4500);
    EXPECT_EQ(w.layout.splitX, 3000);
    EXPECT_EQ(w.layout.splitY, 3000);
    EXPECT_TRUE(w.Visible());
    EXPECT_EQ(w.BorderStyle(), tk::BorderNone);
    EXPECT_FALSE(w.ShowInTaskbar());
    for (tk::Control* c : std::initializer_list<tk::Control*>{
             &w.BTN(0), &w.BTN1(0), &w.Pic(0), &w.GS(0), &w.GSV(0), &w.VS(0), &w.VSV(0),
             &w.Label(0), &w.Text1(0), &w.List(0), &w.Pict(0), &w.BTN1(1), &w.BTN2(1), &w.BTN3(1),
             &w.PanL})
        EXPECT_FALSE(c->Visible()) << c->Name().toStdString() << c->Index();
    // The volume the load applies again shows as the on-screen message.
    EXPECT_TRUE(w.Txt.Visible());
    EXPECT_TRUE(w.txth.Visible());
    EXPECT_TRUE(w.Txt.Text().endsWith(QStringLiteral(" %")));
    EXPECT_EQ(w.nBtn, 2);
    EXPECT_EQ(w.BTN.count(), 3);
    EXPECT_FALSE(w.Pict.exists(1));
    ASSERT_NE(w.ShockwaveFlash1, nullptr);
    EXPECT_EQ(w.ShockwaveFlash1->container(), &w.VEKR);
}

// The templates are designed in "MS Sans Serif", which a Linux system seldom has: looking for it
// costs a search of every font. Nothing shown is in it, so the load never asks for it.
TEST(SkinLoad, TheHiddenTemplatesAskForNoFont) {
    FontRequests fonts;
    Harness h;
    SkinDir d;
    d.writeSkin(skintest::smallSkin());
    d.smallSkinPictures();
    FrmOBH& w = *h.obh;
    w.sLoad(d.s2p());
    EXPECT_FALSE(fonts.asked(QStringLiteral("MS Sans Serif")));
    const QString control = QStringLiteral("Kvadrik Skin Load Control Sans");
    tk::Label::textSize(QStringLiteral("x"), QFont(control));
    EXPECT_TRUE(fonts.asked(control)) << "the font searches are seen";
    const tk::Label& cap = w.Label(1);
    EXPECT_EQ(cap.Width(), tk::Label::textSize(cap.Caption(), cap.Font()).width())
        << "a caption shown is measured";
}

TEST_F(Loaded, ButtonsWithTheirPicturesAndAnchors) {
    tk::PictureBox& b1 = w.BTN(1);
    EXPECT_TRUE(b1.Visible());
    EXPECT_EQ(b1.Left(), 300);
    EXPECT_EQ(b1.Top(), 4200);
    EXPECT_EQ(b1.Width(), 300);  // 20 pixels: the button takes its picture's size
    EXPECT_EQ(b1.BorderStyle(), 0);
    EXPECT_EQ(w.buttons.btnCmd[1], u("Воспроизведение"));
    EXPECT_EQ(w.layout.btnR[1], 5700);
    EXPECT_EQ(w.layout.btnB[1], 300);
    EXPECT_EQ(b1.Picture().width(), 20);
    EXPECT_EQ(w.BTN1(1).Picture().width(), 20);
    EXPECT_EQ(w.BTN2(1).Picture().width(), 21);
    EXPECT_EQ(w.BTN3(1).Picture().width(), 22);
    // The playlist button starts pressed: it shows its third picture.
    EXPECT_EQ(w.BTN(2).Picture().width(), 32);
    EXPECT_EQ(w.BTN1(2).Picture().width(), 30);
}

TEST_F(Loaded, PicturesSlidersCaptionsAndTextFields) {
    EXPECT_EQ(w.Pic(1).BackColor(), 0x00112233u);
    EXPECT_EQ(w.Pic(1).Width(), 600);
    EXPECT_EQ(w.layout.picR[1], 4500);
    EXPECT_EQ(w.layout.picB[1], 3900);

    tk::PictureBox& track = w.GS(1);
    EXPECT_EQ(track.Left(), 600);
    EXPECT_EQ(track.Width(), 3000);  // the track keeps the skin's size, not its picture's
    EXPECT_EQ(track.Height(), 150);
    EXPECT_EQ(track.Picture().width(), 200);
    EXPECT_EQ(w.GSV(1).Left(), 600);
    EXPECT_EQ(w.GSV(1).Top(), 3900);
    EXPECT_EQ(w.GSV(1).Width(), 120);
    EXPECT_EQ(w.GSV(1).BackColor(), 0x00C0FFC0u);
    EXPECT_EQ(w.sliders.gsCmd[1], u("Перемотка"));
    EXPECT_EQ(w.layout.gsR[1], 5400);
    EXPECT_EQ(w.layout.gsB[1], 600);
    EXPECT_EQ(w.layout.gsM[1], 2400);
    EXPECT_EQ(w.VS(1).Height(), 2400);
    EXPECT_EQ(w.VSV(1).Height(), 90);
    EXPECT_EQ(w.layout.vsM[1], 1500);
    EXPECT_EQ(w.sliders.vsCmd[1], u("Прокрутка ПЛ"));

    tk::Label& cap = w.Label(1);
    EXPECT_TRUE(cap.Visible());
    EXPECT_EQ(cap.Caption(), QStringLiteral("Kvadrik"));
    EXPECT_EQ(cap.Left(), 150);
    EXPECT_TRUE(cap.Font().bold());
    EXPECT_EQ(cap.Font().pointSize(), 8);  // the template's size
    EXPECT_EQ(cap.ForeColor(), 0x00FFFFFFu);
    EXPECT_EQ(cap.BackStyle(), tk::BackTransparent);
    EXPECT_TRUE(cap.AutoSize());
    EXPECT_EQ(cap.Width(), tk::Label::textSize(cap.Caption(), cap.Font()).width());

    tk::TextBox& t = w.Text1(1);
    EXPECT_EQ(t.Text(), QStringLiteral("00:00"));
    EXPECT_EQ(w.txtInit[1], QStringLiteral("00:00"));
    EXPECT_EQ(t.Width(), 900);
    EXPECT_EQ(t.Height(), 300);
    EXPECT_EQ(t.Font().pointSize(), 10);
    EXPECT_EQ(t.ForeColor(), 0x0000FF00u);
    EXPECT_EQ(t.BackColor(), 0u);
    EXPECT_EQ(t.BorderStyle(), 0);
    EXPECT_EQ(t.MousePointer(), tk::PointerArrow);
    EXPECT_EQ(w.layout.txtR[1], 1500);
    EXPECT_EQ(w.layout.txtB[1], 600);

    EXPECT_EQ(w.List(0).Font().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_TRUE(w.List(1).Font().italic());
    EXPECT_EQ(w.List(1).ForeColor(), 0x00C0C0C0u);
    EXPECT_EQ(w.List(1).BackColor(), 0x00202020u);
}

TEST_F(Loaded, FramePiecesPlaylistBoxAndPane) {
    struct Piece {
        int n;
        float left, top, width, height;
        int pointer;
    };
    const Piece pieces[] = {
        {3, 5760, 4260, 240, 240, tk::PointerDefault},    // 7.bmp, bottom-right corner
        {2, 0, 4380, 6000, 120, tk::PointerDefault},      // 6.bmp, docked bottom
        {6, 4200, 0, 1800, 360, tk::PointerDefault},      // 5.bmp, top-right
        {7, 0, 0, 3000, 360, tk::PointerDefault},         // 4.bmp, top-left
        {4, 0, 0, 90, 4380, tk::PointerSizeWE},           // 2.bmp, docked left
        {5, 5910, 0, 90, 4380, tk::PointerSizeWE},        // 3.bmp, docked right
        {12, 5820, 4275, 90, 105, tk::PointerDefault},    // 12.bmp
        {11, 4200, 4275, 1350, 105, tk::PointerDefault},  // 11.bmp
        {8, 4200, 360, 60, 150, tk::PointerSizeWE},       // 8.bmp, divider
        {9, 5835, 360, 75, 150, tk::PointerDefault},      // 10.bmp
        {10, 4200, 360, 1500, 90, tk::PointerDefault},    // 9.bmp
    };
    for (const Piece& p : pieces) {
        const tk::PictureBox& c = w.Pict(p.n);
        EXPECT_TRUE(c.Visible()) << p.n;
        EXPECT_EQ(c.Left(), p.left) << p.n;
        EXPECT_EQ(c.Top(), p.top) << p.n;
        EXPECT_EQ(c.Width(), p.width) << p.n;
        EXPECT_EQ(c.Height(), p.height) << p.n;
        EXPECT_EQ(c.MousePointer(), p.pointer) << p.n;
        EXPECT_EQ(c.BackColor(), 0x00C0FFC0u) << p.n;
    }
    const tk::ListBox& l = w.List(1);
    EXPECT_TRUE(l.Visible());
    EXPECT_EQ(l.Left(), 4230);
    EXPECT_EQ(l.Top(), 440);
    EXPECT_EQ(l.Width(), 1725);
    EXPECT_EQ(l.Height(), 3875);
    EXPECT_EQ(w.VEKR.Left(), 90);
    EXPECT_EQ(w.VEKR.Top(), 360);
    EXPECT_EQ(w.VEKR.Width(), 4110);
    EXPECT_EQ(w.VEKR.Height(), 4020);
    EXPECT_EQ(w.VEKR.BackColor(), 0u);
    EXPECT_FALSE(w.VEKR.Enabled());
    EXPECT_EQ(w.PanL.Picture().width(), 300);
}

TEST_F(Loaded, StackingPutsThumbsOverTracksAndThePaneOverTheColumn) {
    const auto& kids = w.children();
    auto pos = [&](const tk::Control& c) {
        return std::find(kids.begin(), kids.end(), &c) - kids.begin();
    };
    EXPECT_LT(pos(w.GS(1)), pos(w.GSV(1)));
    EXPECT_LT(pos(w.VS(1)), pos(w.VSV(1)));
    EXPECT_LT(pos(w.List(1)), pos(w.Pict(9)));  // the column's pieces hide the box's edges
    EXPECT_LT(pos(w.Pict(2)), pos(w.BTN(1)));   // buttons lie on the bottom strip
    // No other piece covers the corner grip (the column's right side did).
    for (int n = 2; n <= 12; ++n)
        if (n != 3) {
            EXPECT_LT(pos(w.Pict(n)), pos(w.Pict(3))) << n;
        }
    EXPECT_LT(pos(w.BTN(2)), pos(w.VEKR));  // the widened pane covers the column
    EXPECT_LT(pos(w.VEKR), pos(w.Sml));     // clicks on the movie reach Sml
}

TEST(FontSize, TextFieldHeightSelectsThePointSize) {
    const std::pair<float, int> cases[] = {
        {-300, 8}, {0, 8},    {224, 8},  {224.5f, 8}, {224.6f, 9}, {225, 9},  {274, 9},
        {275, 10}, {300, 10}, {324, 10}, {325, 12},   {374, 12},   {375, 14}, {425, 16},
        {474, 16}, {475, 18}, {624, 18}, {625, 24},   {874, 24},   {875, 34}, {5000, 34},
    };
    for (auto [h, pt] : cases) EXPECT_EQ(FrmOBH::fontSizeForHeight(h), pt) << h;
}

TEST(SkinLoad, SlidersAreNumberedWithinTheirSection) {
    Harness h;
    SkinDir d;
    skin::SkinFile s = skintest::smallSkin();
    s.hSliders.push_back({600, 3600, 150, 1500, u("Громкость")});
    s.textFields[0].height = 875;
    d.writeSkin(s);
    d.picture(QStringLiteral("SCRG/1GV.bmp"), 5, 5);
    d.picture(QStringLiteral("SCRG/2G.bmp"), 7, 7);
    d.picture(QStringLiteral("SCRG/2GV.bmp"), 9, 9);
    h.obh->sLoad(d.s2p());
    EXPECT_EQ(h.obh->GSV(1).Width(), 75);
    EXPECT_EQ(h.obh->GS(2).Picture().width(), 7);
    EXPECT_EQ(h.obh->GSV(2).Width(), 135);
    EXPECT_EQ(h.obh->sliders.gsCmd[2], u("Громкость"));
    EXPECT_EQ(h.obh->Text1(1).Font().pointSize(), 34);
}

TEST(SkinLoad, PicturesMadeOnWindowsAreFoundWhateverTheirCase) {
    Harness h;
    SkinDir d(QStringLiteral("Win"));
    d.writeSkin(skintest::smallSkin());
    d.picture(QStringLiteral("btn/1btn1.BMP"), 20, 10);
    d.picture(QStringLiteral("btn/2Btn3.bmp"), 32, 12);
    d.picture(QStringLiteral("scrv/1vv.bmp"), 10, 6);
    QString stored = d.s2p();  // as a Windows path: backslashes
    stored.replace(QLatin1Char('/'), QLatin1Char('\\'));
    stored[0] = QLatin1Char('/');
    h.obh->sLoad(stored);
    EXPECT_EQ(h.obh->nBtn, 2);
    EXPECT_EQ(h.obh->BTN(1).Picture().width(), 20);
    EXPECT_EQ(h.obh->BTN(2).Picture().width(), 32);
    EXPECT_EQ(h.obh->VSV(1).Height(), 90);
}

TEST(SkinLoad, TheWidestSkinFillsSixteenBitTwips) {
    Harness h;
    SkinDir d;
    skin::SkinFile s = skintest::smallSkin();
    s.width = 2184;
    s.height = 2184;
    d.writeSkin(s);
    h.obh->sLoad(d.s2p());
    EXPECT_EQ(h.obh->Width(), 32760);
    EXPECT_EQ(h.obh->skinW, 32760);
    EXPECT_EQ(h.obh->skinH, 32760);
    EXPECT_EQ(h.obh->layout.btnR[2], 32760 - 5400);
}
