#include "skin/frmobh.h"

#include <QFont>

#include "platform/services/controller.h"

namespace {

constexpr uint32_t kThumbBack = 0x00C0FFC0;  // thumbs and frame pieces without a picture
constexpr float kTemplateSide = 375;         // a picture box without a picture: 25 pixels

QFont designFont(int points, bool bold = false) {
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSize(points);
    f.setBold(bold);
    return f;
}

void pictureTemplate(tk::PictureBox& p, bool autoSize) {
    p.setVisible(false);
    p.setBorderStyle(0);
    p.setAutoSize(autoSize);
    p.setAlign(tk::AlignNone);
    p.setPicture(QImage());
    p.setMousePointer(tk::PointerDefault);
    p.Move(0, 0, kTemplateSide, kTemplateSide);
}

}  // namespace

// The window manager's close (Alt+F4) is the command "Закрыть": the player shuts down. It
// only hid this window, leaving the program running with nothing on the screen.
void FrmOBH::Form_QueryUnload(int& cancel, int unloadMode) {
    if (unloadMode != 0) return;
    cancel = 1;
    if (program.controller) program.controller->window().Unload(1);
}

FrmOBH::FrmOBH(Program& prog)
    : tk::Form(QStringLiteral("FrmOBH")),
      program(prog),
      BTN(this, QStringLiteral("BTN")),
      BTN1(this, QStringLiteral("BTN1")),
      BTN2(this, QStringLiteral("BTN2")),
      BTN3(this, QStringLiteral("BTN3")),
      Pic(this, QStringLiteral("Pic")),
      GS(this, QStringLiteral("GS")),
      GSV(this, QStringLiteral("GSV")),
      VS(this, QStringLiteral("VS")),
      VSV(this, QStringLiteral("VSV")),
      Label(this, QStringLiteral("Label")),
      Text1(this, QStringLiteral("Text1")),
      List(this, QStringLiteral("List")),
      Pict(this, QStringLiteral("Pict")),
      VEKR(this, QStringLiteral("VEKR")),
      vek2(this, QStringLiteral("vek2")),
      PanL(this, QStringLiteral("PanL")),
      Sml(this, QStringLiteral("Sml")),
      shp(this, QStringLiteral("shp")),
      Txt(&VEKR, QStringLiteral("Txt")),
      txth(&VEKR, QStringLiteral("txth")),
      playlistBoxes(List, program.folder, program.services.dialogs, program.services.reports,
                    *this),
      playback(ShockwaveFlash1, List, program.controller),
      shape(*this, program.services.reports),
      fullScreen({*this, Pict, VEKR, PanL, BTN, VS, VSV, List, nBtn, nVS, plhide}, *this),
      layout({BTN, Pic, GS, GSV, VS, VSV, Text1, nBtn, nPic, nGS, nVS, nText}),
      sliders({GS, GSV, VS, VSV, nGS, nVS, List, Txt, ShockwaveFlash1, volume},
              program.services.audio, program.controller, *this),
      frameDrag({*this, Pict, List, VEKR, PanL, skinW, skinH}, *this),
      buttons({BTN, BTN1, BTN2, BTN3, nBtn}, *this),
      commands(*this, ShockwaveFlash1, List, program, *this),
      panel({*this, Pict, VEKR, PanL, plhide}, *this) {
    program.obh = this;
    Resize = [this] { Form_Resize(); };
    SystemResize = [this](float w, float h) { frameDrag.followSystemResize(w, h); };
    QueryUnload = [this](int& cancel, int mode) { Form_QueryUnload(cancel, mode); };
    List.Click = [this](int i) { List_Click(i); };
    List.DblClick = [this](int i) { List_DblClick(i); };
    VEKR.Resize = [this] { VEKR_Resize(); };
    Txt.Change = [this] { Txt_Change(); };
    Pict.MouseDown = [this](int p, int b, int s, float x, float y) {
        Pict_MouseDown(p, b, s, x, y);
    };
    Pict.MouseMove = [this](int p, int b, int s, float x, float y) {
        Pict_MouseMove(p, b, s, x, y);
    };
    Pict.MouseUp = [this](int p, int b, int s, float x, float y) { Pict_MouseUp(p, b, s, x, y); };
    Pict.DblClick = [this](int p) { Pict_DblClick(p); };
    Sml.MouseDown = [this](int b, int s, float x, float y) { Sml_MouseDown(b, s, x, y); };
    Sml.MouseUp = [this](int b, int s, float x, float y) { Sml_MouseUp(b, s, x, y); };
    Label.MouseUp = [this](int i, int b, int s, float x, float y) { Label_MouseUp(i, b, s, x, y); };
    Text1.MouseDown = [this](int i, int b, int s, float x, float y) {
        Text1_MouseDown(i, b, s, x, y);
    };
    BTN.MouseMove = [this](int i, int b, int s, float x, float y) { BTN_MouseMove(i, b, s, x, y); };
    BTN.MouseUp = [this](int i, int b, int s, float x, float y) { BTN_MouseUp(i, b, s, x, y); };
    BTN.Click = [this](int i) { BTN_Click(i); };
    // Two quick clicks are two clicks: the second press, reported as a double click, runs
    // the command too (at its release), so its picture and its effect stay in step.
    BTN.DblClick = [this](int i) { BTN_DblClick(i); };
    GS.MouseDown = [this](int i, int b, int s, float x, float y) { GS_MouseDown(i, b, s, x, y); };
    GS.MouseMove = [this](int i, int b, int s, float x, float y) { GS_MouseMove(i, b, s, x, y); };
    GS.MouseUp = [this](int i, int b, int s, float x, float y) { GS_MouseUp(i, b, s, x, y); };
    VS.MouseDown = [this](int i, int b, int s, float x, float y) { VS_MouseDown(i, b, s, x, y); };
    VS.MouseMove = [this](int i, int b, int s, float x, float y) { VS_MouseMove(i, b, s, x, y); };
    VS.MouseUp = [this](int i, int b, int s, float x, float y) { VS_MouseUp(i, b, s, x, y); };
    GSV.MouseDown = [this](int i, int b, int s, float x, float y) { GSV_MouseDown(i, b, s, x, y); };
    GSV.MouseMove = [this](int i, int b, int s, float x, float y) { GSV_MouseMove(i, b, s, x, y); };
    GSV.MouseUp = [this](int i, int b, int s, float x, float y) { GSV_MouseUp(i, b, s, x, y); };
    VSV.MouseDown = [this](int i, int b, int s, float x, float y) { VSV_MouseDown(i, b, s, x, y); };
    VSV.MouseMove = [this](int i, int b, int s, float x, float y) { VSV_MouseMove(i, b, s, x, y); };
    VSV.MouseUp = [this](int i, int b, int s, float x, float y) { VSV_MouseUp(i, b, s, x, y); };
    resetDesign();
}

// The anchored layout, the window shape and the playlist-scroll thumbs follow the new size.
void FrmOBH::Form_Resize() {
    vek2.Move(VEKR.Left(), VEKR.Top(), VEKR.Width(), VEKR.Height());
    PanL.setTop(Height() - PanL.Height());
    layout.follow(Width(), Height());
    reanchorShape();
    List_Click(1);
    focusController();
}

void FrmOBH::List_Click(int /*index*/) {
    sliders.placeScrollThumbs();
}

void FrmOBH::focusController() {
    if (program.controller && program.controller->window().Visible())
        program.controller->window().SetFocus();
}

void FrmOBH::runCommand(const QString& word) {
    Program& prog = program;
    dispatch(word);
    // "Закрыть" shuts the program down, which destroys this window: nothing more is done.
    if (prog.obh != this) return;
    focusController();
}

FrmOBH::~FrmOBH() {
    if (program.obh == this) program.obh = nullptr;
}

QString FrmOBH::defaultSkinPath() const {
    return defaultSkinIn(program.folder);
}

QString FrmOBH::defaultSkinIn(const QString& programFolder) {
    return programFolder + QStringLiteral("/skins/default.s2p");
}

int FrmOBH::fontSizeForHeight(float heightTwips) {
    const int h = static_cast<int>(roundHalfEven(heightTwips));
    const int v = h / 25;
    if (v > 34) return 34;
    if (v > 24) return 24;
    if (v > 18) return 18;
    if (v > 16) return 16;
    if (v > 14) return 14;
    if (v > 12) return 12;
    if (v > 10) return 10;
    if (v >= 9) return 9;
    return 8;
}

// The window as designed: no skin elements, the templates and fixed controls with their
// design settings, a new (empty) Flash control. Stands for destroying and re-creating it.
void FrmOBH::resetDesign() {
    nBtn = nPic = nGS = nVS = nLabel = nText = 0;
    for (auto* a : {&BTN, &BTN1, &BTN2, &BTN3, &Pic, &GS, &GSV, &VS, &VSV, &Pict}) a->UnloadAll();
    Label.UnloadAll();
    Text1.UnloadAll();
    List.UnloadAll();
    if (WindowState() != tk::StateNormal) setWindowState(tk::StateNormal);
    setBorderStyle(tk::BorderNone);
    setShowInTaskbar(false);
    setCaption(QStringLiteral("Kvadrik"));
    setTopmost(false);
    setOpacity(255);  // a new window is opaque, whatever the transparency box says
    setRegion(std::nullopt);
    shape.rgnH.reset();

    for (auto* a : {&BTN, &BTN1, &BTN2, &BTN3, &Pic, &GSV, &VSV, &Pict})
        pictureTemplate((*a)(0), true);
    pictureTemplate(GS(0), false);
    pictureTemplate(VS(0), false);
    GSV(0).setBackColor(kThumbBack);
    VSV(0).setBackColor(kThumbBack);
    Pict(0).setBackColor(kThumbBack);

    tk::Label& lab = Label(0);
    lab.setVisible(false);
    lab.setFont(designFont(8));
    lab.setAutoSize(true);
    lab.setBackStyle(tk::BackTransparent);
    lab.setAlignment(tk::AlignCenter);
    lab.setCaption(QString());

    tk::TextBox& txt = Text1(0);
    txt.setVisible(false);
    txt.setBorderStyle(0);
    txt.setMousePointer(tk::PointerArrow);
    // Display-only: a press runs Text1_MouseDown, which hands the keyboard back to the
    // controller window's hotkeys; the field never takes it or shows a caret.
    txt.setLocked(true);
    txt.setTakesFocus(false);
    txt.setFont(designFont(8));
    txt.setText(QString());
    txt.Move(0, 0, 975, 285);

    tk::ListBox& list = List(0);
    list.setVisible(false);
    // The skin's playlist-scroll slider is the playlist's one scroll bar.
    list.setOwnScrollBar(false);
    list.Clear();
    list.setFont(designFont(8));
    list.Move(0, 0, 1215, 1425);

    // The new, empty movie control first: the pane's resize handling places it.
    ShockwaveFlash1.reset();
    ShockwaveFlash1 = program.services.makeFlash();
    ShockwaveFlash1->setContainer(&VEKR);
    ShockwaveFlash1->Move(0, 0, 5055, 3255);
    VEKR.setBorderStyle(0);
    VEKR.setBackColor(0x00000000);
    VEKR.setEnabled(false);
    VEKR.setVisible(true);
    VEKR.Move(0, 0, 5055, 3255);
    vek2.setBorderStyle(0);
    vek2.setBackColor(0x00000000);
    vek2.setEnabled(false);
    vek2.Move(0, 0, 5055, 3255);
    pictureTemplate(PanL, true);
    Sml.setBorderStyle(0);
    Sml.setBackColor(0x00000000);
    Sml.setVisible(true);
    Sml.Move(0, 0, 15, 15);
    shp.setBorderStyle(0);
    shp.setVisible(false);
    shp.setAutoRedraw(true);

    Txt.setVisible(false);
    Txt.setBorderStyle(0);
    Txt.setAlignment(tk::AlignCenter);
    Txt.setBackColor(0x00E0E0E0);
    Txt.setForeColor(0x00E0E0E0);
    Txt.setFont(designFont(18, true));
    Txt.Move(0, 300, 3000, 495);
    txth.setVisible(false);
    txth.setBorderStyle(0);
    txth.setBackColor(0x00404040);
    txth.Move(30, 330, 3000, 495);

    // The message lies over the movie, its shadow under it.
    txth.ZOrder(0);
    Txt.ZOrder(0);
}
