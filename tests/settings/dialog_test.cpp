#include <gtest/gtest.h>

#include <QDir>

#include "platform/toolkit/toolkit.h"
#include "playlist/folderbrowser.h"
#include "playlist/frmdir.h"
#include "tests/support/app_fixture.h"

using coretest::App;

namespace {

struct Dialog : App {
    Dialog() {
        start();
        o().Show();
    }
    FrmOPT& o() { return opt(); }
    // A drag of a scroll bar's thumb to value v.
    static void drag(tk::ScrollBar& bar, int v) { bar.userDrag(v); }
};

}  // namespace

TEST(Dialog, DesignedWindowAndPages) {
    Dialog d;
    FrmOPT& o = d.o();
    EXPECT_EQ(o.Caption(), QStringLiteral("   Настройки"));
    EXPECT_EQ(o.BorderStyle(), tk::BorderFixedToolWindow);
    EXPECT_FALSE(o.ShowInTaskbar());
    EXPECT_EQ(o.Option4.Top(), 240 + 480 * 3);
    EXPECT_EQ(o.Option6.Caption(), QStringLiteral("Типы файлов"));
    EXPECT_EQ(o.Option1.Style(), 1);
    EXPECT_EQ(o.Command1.Caption(), QStringLiteral("ОК"));
    EXPECT_EQ(o.Command2.Caption(), QStringLiteral("Отмена"));
    EXPECT_EQ(o.HScrollTR.Value(), 200);
    EXPECT_FALSE(o.HScrollTR.Enabled());
    EXPECT_FALSE(o.HScroll1.Visible());
    EXPECT_TRUE(o.O1.Value());
    EXPECT_EQ(o.Label1.Caption(), QStringLiteral("  :  "));
    EXPECT_EQ(o.Picture3.count(), 4);
    EXPECT_EQ(o.File1.Pattern(), QStringLiteral("*.s2p"));
    tk::Frame* frames[6] = {&o.Frame1, &o.Frame2, &o.Frame3, &o.Frame4, &o.Frame5, &o.Frame6};
    tk::OptionButton* buttons[6] = {&o.Option1, &o.Option2, &o.Option3,
                                    &o.Option4, &o.Option5, &o.Option6};
    for (int k = 0; k < 6; ++k) {
        buttons[k]->setValue(true);
        for (int j = 0; j < 6; ++j) EXPECT_EQ(frames[j]->Visible(), j == k) << k << j;
    }
}

// OK keeps and writes; Cancel reads option.ini back: the volume and the skin come back,
// transparency, zoom and quality keep their values and effects.
TEST(Dialog, OkStoresAndCancelRestoresWhatIsStored) {
    Dialog d;
    FrmOPT& o = d.o();
    const QString skins = d.folder.path() + QStringLiteral("/skins");
    d.obh().vol(0.3);
    o.AK[7]->setText(QStringLiteral("75"));
    o.Command5.setBackColor(0x000000FF);
    o.Command1.Click();
    EXPECT_FALSE(o.Visible());
    EXPECT_TRUE(d.gl().hasFocus());
    EXPECT_EQ(d.obh().Txt.BackColor(), 0x000000FFu);
    EXPECT_EQ(d.obh().Txt.ForeColor(), 0x000000FFu);
    EXPECT_TRUE(d.read(QStringLiteral("option.ini")).contains("\"K\""));

    // Changes made since: the volume (as by the wheel), another skin, transparency, zoom.
    const QString other = d.writeSkin(QStringLiteral("skins/other"));
    o.Show();
    o.Option2.setValue(true);
    d.obh().vol(0.8);
    o.AK[7]->setText(QStringLiteral("76"));
    o.File1.setListIndex(static_cast<int>(o.File1.files().indexOf(QStringLiteral("other.s2p"))));
    o.File1.DblClick();
    EXPECT_EQ(o.namesk, other);
    o.Trns.setValue(1);
    Dialog::drag(o.HScrollTR, 10);
    o.O3.setValue(true);
    o.prop2.setValue(true);
    const float zoomed = o.Picture2.Height();
    o.Command2.Click();
    EXPECT_FALSE(o.Visible());
    EXPECT_EQ(d.obh().volume, Decimal::fromRaw(3000));
    EXPECT_EQ(o.namesk, skins + QStringLiteral("/default.s2p"));
    EXPECT_EQ(o.AK[7]->Text(), QStringLiteral("75"));
    EXPECT_EQ(o.hk[7]->Text(), QStringLiteral("K"));
    // The stored skin came back as a new window: opaque again, the box still ticked.
    EXPECT_EQ(d.obh().opacity(), 255);
    EXPECT_EQ(o.Trns.Value(), 1);
    EXPECT_TRUE(o.O3.Value());
    EXPECT_EQ(o.Picture2.Height(), zoomed);
    EXPECT_TRUE(o.Option2.Value());
    EXPECT_TRUE(d.gl().hasFocus());
}

TEST(Dialog, TransparencyBoxAndSliderSetTheSkinWindowsOpacity) {
    Dialog d;
    FrmOPT& o = d.o();
    EXPECT_EQ(d.obh().opacity(), 255);
    o.Trns.setValue(1);
    EXPECT_TRUE(o.HScrollTR.Enabled());
    EXPECT_EQ(d.obh().opacity(), 200);
    Dialog::drag(o.HScrollTR, 10);
    EXPECT_EQ(d.obh().opacity(), 10);
    Dialog::drag(o.HScrollTR, 250);
    EXPECT_EQ(d.obh().opacity(), 250);
    o.Trns.setValue(0);
    EXPECT_FALSE(o.HScrollTR.Enabled());
    EXPECT_EQ(d.obh().opacity(), 255);
}

TEST(Dialog, SkinsFolderListAndDoubleClick) {
    Dialog d;
    FrmOPT& o = d.o();
    const QString skins = d.folder.path() + QStringLiteral("/skins");
    EXPECT_EQ(o.File1.Path(), skins);
    EXPECT_EQ(o.File1.files(), QStringList{QStringLiteral("default.s2p")});
    // A text that names no folder leaves the list as it was.
    o.SkinPatch.setText(skins + QStringLiteral("/none"));
    EXPECT_EQ(o.File1.Path(), skins);
    QDir().mkpath(d.path(QStringLiteral("more")));
    d.writeSkin(QStringLiteral("more/blue"));
    o.SkinPatch.setText(d.path(QStringLiteral("more")));
    EXPECT_EQ(o.File1.files(), QStringList{QStringLiteral("blue.s2p")});
    // The movie goes with the old window; the new skin applies at once.
    d.addEntries({QStringLiteral("/m/a.swf")});
    d.gl().play_swf(QStringLiteral("/m/a.swf"));
    o.File1.setListIndex(0);
    o.File1.DblClick();
    EXPECT_EQ(o.namesk, d.path(QStringLiteral("more/blue.s2p")));
    EXPECT_TRUE(d.obh().Visible());
    EXPECT_TRUE(d.flash().movie.isEmpty());
    EXPECT_TRUE(o.hasFocus());
    // "Обзор": the folder browser in its skin-folder mode; its OK refills the list.
    o.Command3.Click();
    FrmDIR* b = d.app->program().browser->dialog();
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->inFolderAddMode());
    b->Dir1.setPath(skins);
    b->Command1.Click();
    EXPECT_EQ(o.SkinPatch.Text(), skins);
    EXPECT_EQ(o.File1.Path(), skins);
    o.Command3.Click();
    d.app->program().browser->dialog()->Command2.Click();  // cancelled: nothing changes
    EXPECT_EQ(o.SkinPatch.Text(), skins);
}

TEST(Dialog, MessageColourAppliesOnOk) {
    Dialog d;
    FrmOPT& o = d.o();
    d.dialogs.colors.push_back(0x00123456u);
    o.Command5.Click();
    EXPECT_EQ(o.Command5.BackColor(), 0x00123456u);
    EXPECT_NE(d.obh().Txt.BackColor(), 0x00123456u);
    o.Command5.Click();  // cancelled: the colour stays
    EXPECT_EQ(o.Command5.BackColor(), 0x00123456u);
    o.Command1.Click();
    EXPECT_EQ(d.obh().Txt.BackColor(), 0x00123456u);
}

TEST(Dialog, QualityButtons) {
    Dialog d;
    FrmOPT& o = d.o();
    o.O2.setValue(true);
    EXPECT_EQ(d.flash().quality, QStringLiteral("Medium"));
    o.O3.setValue(true);
    EXPECT_EQ(d.flash().quality, QStringLiteral("low"));
    o.O1.setValue(true);
    EXPECT_EQ(d.flash().quality, QStringLiteral("High"));
}

// "16:9" sets the vertical zoom to 19: the preview is 1075 high and about 1911 wide,
// centred, and the movie takes the same share of the pane.
TEST(Dialog, VideoPageAspectAndZoom) {
    Dialog d;
    FrmOPT& o = d.o();
    const float paneW = d.obh().VEKR.Width(), paneH = d.obh().VEKR.Height();
    platform::FakeFlash& movie = d.flash();
    struct Case {
        tk::OptionButton* button;
        int v;
        float height, width;
    };
    const Case cases[] = {{&o.prop2, 19, 1075, 1075.0f * 16 / 9},
                          {&o.prop3, 32, 815, 815.0f * 47 / 20},
                          {&o.prop1, 1, 1435, 1435.0f * 4 / 3}};
    for (const Case& c : cases) {
        c.button->setValue(true);
        EXPECT_EQ(o.VScroll1.Value(), c.v);
        EXPECT_EQ(o.Picture2.Height(), c.height);
        EXPECT_FLOAT_EQ(o.Picture2.Width(), c.width);
        EXPECT_FLOAT_EQ(o.Picture2.Left(), (2175 - c.width) / 2 + 2040);
        EXPECT_EQ(o.Picture2.Top(), 1440 + 10 * c.v);
        EXPECT_EQ(o.Label1.Caption(), QString::number(c.v));
        EXPECT_FLOAT_EQ(movie.Height(), c.height * paneH / 1455);
        EXPECT_FLOAT_EQ(movie.Top(), paneH / 2 - movie.Height() / 2);
        EXPECT_FLOAT_EQ(movie.Width(), c.width * paneW / 1935);
        EXPECT_FLOAT_EQ(movie.Left(), paneW / 2 - movie.Width() / 2);
    }
    // Without rigid proportions: the horizontal bar shows, the aspect buttons are off, and
    // the two bars size the preview on their own.
    o.Check1.setValue(0);
    EXPECT_TRUE(o.HScroll1.Visible());
    EXPECT_FALSE(o.prop1.Enabled());
    EXPECT_FALSE(o.prop3.Enabled());
    Dialog::drag(o.HScroll1, -10);
    EXPECT_EQ(o.Picture2.Width(), 2175 - 200);
    EXPECT_EQ(o.Picture2.Left(), 2040 + 100);
    Dialog::drag(o.VScroll1, -5);
    EXPECT_EQ(o.Picture2.Height(), 1455 + 100);
    EXPECT_EQ(o.Picture2.Width(), 2175 - 200);
    EXPECT_EQ(o.Label1.Caption(), QStringLiteral("-5"));
    // A click on the track moves the value only; nothing is applied until a drag.
    o.VScroll1.userPage(1);
    EXPECT_EQ(o.Picture2.Height(), 1455 + 100);
    o.Check1.setValue(1);
    EXPECT_FALSE(o.HScroll1.Visible());
    EXPECT_TRUE(o.prop2.Enabled());
    EXPECT_EQ(o.Picture2.Height(), 1455 - 20 * o.VScroll1.Value());
}

TEST(Dialog, AboutBox) {
    App a;
    a.start();
    FrmAbout& about = *a.app->program().about;
    EXPECT_EQ(about.Caption(), QStringLiteral("О программе"));
    EXPECT_EQ(about.Label1.Caption(), QStringLiteral(" Tirlo alpha "));
    EXPECT_EQ(about.Label2.Caption(), QStringLiteral("Kvadrik developers"));
    EXPECT_EQ(about.Command1.Caption(), QStringLiteral("Ok"));
    EXPECT_FALSE(about.Visible());
    a.obh().dispatch(QStringLiteral("Справка"));
    EXPECT_TRUE(about.Visible());
    const FrmOBH& w = a.obh();
    EXPECT_FLOAT_EQ(about.Left() + about.Width() / 2, w.Left() + w.Width() / 2);
    a.obh().dispatch(QStringLiteral("Справка"));
    EXPECT_FALSE(about.Visible());
    a.obh().dispatch(QStringLiteral("Справка"));
    about.Command1.Click();
    EXPECT_FALSE(about.Visible());
}

// Codes and delays that are not whole numbers, read from an edited option.ini: one line on
// standard error; the row never matches and shows the text as its label; the delay never
// fires.
TEST(Dialog, NumbersThatAreNotWholeNumbersFromTheSettingsFile) {
    App a;
    a.start();
    a.close();
    QList<QByteArray> l = a.read("option.ini").split('\n');
    l[15 + 2] = "\"3.5\"\r";  // AK3
    l[15 + 7] = "\"abc\"\r";  // AK8
    l[28] = "\"x\"\r";        // Text14
    l[29] = "\"7\"\r";        // Combo1: a whole number, fine
    a.file("option.ini", l.join('\n'));
    App b;
    QFile::copy(a.path("option.ini"), b.path("option.ini"));
    b.start();
    const std::string err = b.reports.text();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("hotkey row 3, 8"), std::string::npos) << err;
    EXPECT_NE(err.find("cursor delay \"x\""), std::string::npos) << err;
    EXPECT_EQ(err.find("panel delay"), std::string::npos) << err;
    EXPECT_EQ(b.opt().hk[3]->Text(), QStringLiteral("3.5"));
    EXPECT_EQ(b.opt().hk[8]->Text(), QStringLiteral("abc"));
    EXPECT_EQ(b.gl().keys.rowFor(39), 0);
    EXPECT_EQ(b.gl().keys.rowFor(32), 0);
    EXPECT_EQ(b.gl().keys.rowFor(37), 4);
}
