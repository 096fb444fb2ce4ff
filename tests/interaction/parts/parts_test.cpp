// The pointer parts on their own, against small fakes of the window interfaces they ask for;
// this executable links the interaction library alone, below the skin window.
#include <gtest/gtest.h>

#include <QImage>
#include <QStringList>
#include <memory>

#include "interaction/buttons.h"
#include "interaction/framedrag.h"
#include "platform/toolkit/controlarray.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/picturebox.h"

namespace {

QImage filled(QRgb colour) {
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

// A window with one button whose word closes it: the command destroys the buttons, as
// "Закрыть" destroys the skin window.
struct ClosingWindow : SkinButtons::Window {
    tk::Form form{QStringLiteral("FrmOBH")};
    tk::ControlArray<tk::PictureBox> BTN{&form, QStringLiteral("BTN")};
    tk::ControlArray<tk::PictureBox> BTN1{&form, QStringLiteral("BTN1")};
    tk::ControlArray<tk::PictureBox> BTN2{&form, QStringLiteral("BTN2")};
    tk::ControlArray<tk::PictureBox> BTN3{&form, QStringLiteral("BTN3")};
    int nBtn = 0;
    std::unique_ptr<SkinButtons> buttons =
        std::make_unique<SkinButtons>(SkinButtons::Controls{BTN, BTN1, BTN2, BTN3, nBtn}, *this);
    QStringList ran;
    int dragsEnded = 0;

    void runCommand(const QString& word) override {
        buttons.reset();
        ran << word;  // read after the buttons, and their words, are gone
    }
    void endThumbDrag() override { ++dragsEnded; }

    void addButton(const QString& word) {
        const int i = ++nBtn;
        for (auto* a : {&BTN, &BTN1, &BTN2, &BTN3}) a->Load(i);
        BTN1(i).setPicture(filled(0xff0000ff));
        BTN2(i).setPicture(filled(0xff00ff00));
        BTN3(i).setPicture(filled(0xffff0000));
        BTN(i).setPicture(BTN1(i).Picture());
        BTN(i).Move(0, 0, 120, 120);
        buttons->btnCmd[i] = word;
    }
};

TEST(ButtonsPart, AClickMayCloseTheWindowThatOwnsTheButtons) {
    ClosingWindow w;
    w.addButton(QStringLiteral("Закрыть"));
    w.buttons->BTN_MouseUp(1, tk::ButtonLeft, 15, 15);
    EXPECT_EQ(w.dragsEnded, 1);
    EXPECT_TRUE(w.buttons->btnPressed(1));
    w.buttons->BTN_Click(1);
    EXPECT_FALSE(w.buttons);
    EXPECT_EQ(w.ran, QStringList{QStringLiteral("Закрыть")});

    // A double click runs its command at the release, which then touches nothing more.
    ClosingWindow d;
    d.addButton(QStringLiteral("Закрыть"));
    d.buttons->BTN_DblClick(1);
    d.buttons->BTN_MouseUp(1, tk::ButtonLeft, 15, 15);
    EXPECT_FALSE(d.buttons);
    EXPECT_EQ(d.ran, QStringList{QStringLiteral("Закрыть")});
}

TEST(ButtonsPart, ClicksOutsideTheSkinsButtonsRunNothing) {
    ClosingWindow w;
    w.addButton(QStringLiteral("Стоп"));
    for (int i : {0, 2, -1}) w.buttons->BTN_Click(i);
    EXPECT_TRUE(w.ran.isEmpty());
    ASSERT_TRUE(w.buttons);
}

// The frame drag asks the window only for hover, focus and full screen.
struct FrameWindow : FrameDrag::Window {
    tk::Form form{QStringLiteral("FrmOBH")};
    tk::ControlArray<tk::PictureBox> Pict{&form, QStringLiteral("Pict")};
    tk::ControlArray<tk::ListBox> List{&form, QStringLiteral("List")};
    tk::PictureBox VEKR{&form, QStringLiteral("VEKR")};
    tk::PictureBox PanL{&form, QStringLiteral("PanL")};
    float skinW = 6000;
    int16_t skinH = 4500;
    FrameDrag drag{{form, Pict, List, VEKR, PanL, skinW, skinH}, *this};
    int hovers = 0, focuses = 0, fulls = 0;

    FrameWindow() {
        form.Move(1500, 1500, skinW, skinH);
        for (int p = 2; p <= 12; ++p) Pict.Load(p).Move(0, 0, 300, 300);
        List.Load(1);
    }
    void clearHover() override { ++hovers; }
    void focusController() override { ++focuses; }
    void full() override { ++fulls; }
};

TEST(FrameDragPart, TopPiecesMoveTheWindowAndTheirDoubleClickTogglesFullScreen) {
    FrameWindow w;
    w.drag.Pict_MouseDown(7, 100, 100);
    w.drag.Pict_MouseMove(7, 250, 40);
    EXPECT_EQ(w.form.Left(), 1650);
    EXPECT_EQ(w.form.Top(), 1440);
    EXPECT_EQ(w.hovers, 1);
    w.drag.Pict_MouseUp();
    EXPECT_FALSE(w.drag.dragging);
    EXPECT_EQ(w.focuses, 1);
    w.PanL.setVisible(true);
    for (int p = 2; p <= 12; ++p) w.drag.Pict_DblClick(p);
    EXPECT_EQ(w.fulls, 2);  // pieces 6 and 7
    EXPECT_FALSE(w.PanL.Visible());
}

}  // namespace
