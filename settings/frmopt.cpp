#include "settings/frmopt.h"

#include <QDir>
#include <QStandardPaths>

#include "settings/keylabel.h"
#include "settings/optionshost.h"

namespace {

constexpr uint32_t kLightGrey = 0x00E0E0E0;
constexpr uint32_t kGrey = 0x00C0C0C0;

const char* const kTypeCaptions[3] = {
    "      *.SWF - Flash        ",
    "      *.PLN  - Play list    ",
    "      *.S2P  - Skin         ",
};
const float kIconTops[7] = {360, 730, 1090, 1440, 1810, 2160, 2530};

QFont boldFont() {
    QFont f;
    f.setBold(true);
    return f;
}

// The dialog's own font ("MS Sans Serif" 8, a sans serif where it is missing) for every
// control not designed with a font of its own (the bold hotkey rows and file types).
// A control already in it is left alone: setting a caption's font measures it again.
void useDialogFont(tk::Control& c, const QFont& f) {
    for (tk::Control* child : c.children()) {
        if (!child->Font().bold() && child->Font() != f) child->setFont(f);
        useDialogFont(*child, f);
    }
}

void useDialogFont(tk::Control& c) {
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSize(8);
    useDialogFont(c, f);
}

}  // namespace

FrmOPT::FrmOPT(Program& p)
    : tk::Form(QStringLiteral("FrmOPT")),
      program(p),
      Option1(this, QStringLiteral("Option1")),
      Option2(this, QStringLiteral("Option2")),
      Option3(this, QStringLiteral("Option3")),
      Option4(this, QStringLiteral("Option4")),
      Option5(this, QStringLiteral("Option5")),
      Option6(this, QStringLiteral("Option6")),
      Command1(this, QStringLiteral("Command1")),
      Command2(this, QStringLiteral("Command2")),
      Frame1(this, QStringLiteral("Frame1")),
      Frame2(this, QStringLiteral("Frame2")),
      Frame3(this, QStringLiteral("Frame3")),
      Frame4(this, QStringLiteral("Frame4")),
      Frame5(this, QStringLiteral("Frame5")),
      Frame6(this, QStringLiteral("Frame6")),
      Label2(&Frame1, QStringLiteral("Label2")),
      Label3(&Frame1, QStringLiteral("Label3")),
      Label6(&Frame1, QStringLiteral("Label6")),
      Text14(&Frame1, QStringLiteral("Text14")),
      Combo1(&Frame1, QStringLiteral("Combo1")),
      OptTray(&Frame1, QStringLiteral("OptTray")),
      Text15(&Frame1, QStringLiteral("Text15")),
      Label5(&Frame2, QStringLiteral("Label5")),
      Label4(&Frame2, QStringLiteral("Label4")),
      Command5(&Frame2, QStringLiteral("Command5")),
      Frame7(&Frame2, QStringLiteral("Frame7")),
      Trns(&Frame2, QStringLiteral("Trns")),
      HScrollTR(&Frame7, QStringLiteral("HScrollTR")),
      File1(&Frame2, QStringLiteral("File1")),
      SkinPatch(&Frame2, QStringLiteral("SkinPatch")),
      Command3(&Frame2, QStringLiteral("Command3")),
      Check1(&Frame3, QStringLiteral("Check1")),
      prop1(&Frame3, QStringLiteral("prop1")),
      prop2(&Frame3, QStringLiteral("prop2")),
      prop3(&Frame3, QStringLiteral("prop3")),
      FQ(&Frame3, QStringLiteral("FQ")),
      O1(&FQ, QStringLiteral("O1")),
      O2(&FQ, QStringLiteral("O2")),
      O3(&FQ, QStringLiteral("O3")),
      F(&Frame3, QStringLiteral("F")),
      Picture3(&Frame3, QStringLiteral("Picture3")),
      Picture2(&Frame3, QStringLiteral("Picture2")),
      VScroll1(&Frame3, QStringLiteral("VScroll1")),
      HScroll1(&Frame3, QStringLiteral("HScroll1")),
      Label1(&Frame3, QStringLiteral("Label1")),
      Picture1(&Frame5, QStringLiteral("Picture1")),
      Picture4(&Frame6, QStringLiteral("Picture4")),
      Check2(&Picture4, QStringLiteral("Check2")),
      Icn(&Picture4, QStringLiteral("Icn")),
      Command4(&Frame6, QStringLiteral("Command4")),
      view({Command5, SkinPatch, File1, Trns, HScrollTR, namesk}, host, p.services.dialogs),
      video({Check1, prop1, prop2, prop3, O1, O2, O3, Picture2, VScroll1, HScroll1, Label1}, host),
      hotkeys(Picture1, Text, hk, AK) {
    setCaption(QStringLiteral("   Настройки"));
    setBorderStyle(tk::BorderFixedToolWindow);
    setShowInTaskbar(false);
    // The designed size is the client area's.
    const QMargins m = frameMargins();
    setWidth(6720.0f + static_cast<float>(m.left() + m.right()) * tk::kTwipsPerPixel);
    setHeight(4560.0f + static_cast<float>(m.top() + m.bottom()) * tk::kTwipsPerPixel);
    // The dialog's font is set first: the captions, measured in it when the dialog first
    // shows, never need the application's font.
    useDialogFont(*this);
    designPages();
    designGeneral();
    designView();
    designViewExtras();
    designVideo();
    designVideoExtras();
    designHotkeys();
    designFileTypes();
    designFileTypesButton();
    connectHandlers();
    view.SkinPatch_Change();
    useDialogFont(*this);
}

FrmOPT::~FrmOPT() = default;

void FrmOPT::designGeneral() {
    Text14.Move(2640, 360, 375, 280);
    Text14.setText(QStringLiteral("5"));
    Combo1.Move(3600, 720, 1095, 315);
    for (const char* item : {"Никогда", "1", "3", "5", "7", "10", "15", "20"})
        Combo1.AddItem(QString::fromUtf8(item));
    Combo1.setText(QStringLiteral("Никогда"));
    OptTray.Move(240, 1080, 4695, 255);
    OptTray.setCaption(QStringLiteral("Cворачивать в System tray"));  // a Latin capital C
    Text15.Move(240, 1680, 4695, 285);
    QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (pictures.isEmpty()) pictures = QDir::homePath();
    Text15.setText(pictures.endsWith(QLatin1Char('/')) ? pictures : pictures + QLatin1Char('/'));
}

void FrmOPT::designView() {
    Command5.Move(1560, 360, 495, 255);
    Command5.setCaption(QStringLiteral("..."));
    Command5.setBackColor(0x00FFFFFF);
    SkinPatch.Move(120, 3480, 3975, 285);
    SkinPatch.setText(program.folder + QStringLiteral("/skins"));
}

void FrmOPT::designVideo() {
    Check1.Move(120, 240, 1815, 255);
    Check1.setCaption(QString::fromUtf8("Жеские пропорции"));
    Check1.setValue(1);
    const char* const aspects[3] = {"4:3", "16:9", "47:20"};
    tk::OptionButton* props[3] = {&prop1, &prop2, &prop3};
    for (int k = 0; k < 3; ++k) {
        props[k]->Move(2040 + 840 * k, 240, 735, 255);
        props[k]->setCaption(QString::fromLatin1(aspects[k]));
    }
    prop1.setValue(true);
    Picture2.Move(2160, 1440, 1935, 1455);
    Picture2.setBackColor(0x00FFC0C0);
}

void FrmOPT::designHotkeys() {
    hotkeys.design();
    for (int n = 1; n <= kHotkeys; ++n) {
        AK[n]->Change = [this, n] { AK_Change(n); };
        hk[n]->KeyDown = [this, n](int& key, int shift) { hk_KeyDown(n, key, shift); };
    }
}

void FrmOPT::designFileTypes() {
    Picture4.Move(120, 240, 3495, 3480);
    Picture4.setBackColor(0x00FFFFFF);
    for (int i = 0; i <= 6; ++i) {
        tk::CheckBox& box = i == 0 ? Check2(0) : Check2.Load(i);
        box.Move(240, 360.0f * static_cast<float>(i + 1), 3255, 375);
        box.setFont(boldFont());
        box.setBackColor(i % 2 == 0 ? kLightGrey : kGrey);
        box.setCaption(i < 3 ? QString::fromUtf8(kTypeCaptions[i]) : QStringLiteral("*."));
        box.setVisible(i < 3);
        tk::Image& icon = i == 0 ? Icn(0) : Icn.Load(i);
        icon.setStretch(true);
        icon.Move(480, kIconTops[i], 360, 360);
        icon.setVisible(i < 3);
    }
}

void FrmOPT::designFileTypesButton() {
    Command4.Move(3720, 3360, 1335, 375);
    Command4.setCaption(QStringLiteral("Применить"));
}

void FrmOPT::keyname(const QString& code) {
    hkn = keyLabel(code);
}

void FrmOPT::AK_Change(int n) {
    keyname(AK[n]->Text());
    hk[n]->setText(hkn);
}

void FrmOPT::hk_KeyDown(int n, int& keyCode, int /*shift*/) {
    hotkeys.capture(n, keyCode);
}

void FrmOPT::SetSTColor() {
    if (host) host->setMessageColor(Command5.BackColor());
}
