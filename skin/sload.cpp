// The skin loader: rebuilds the skin window from a skin file.
#include <QFileInfo>
#include <algorithm>

#include "platform/services/reports.h"
#include "skin/frmobh.h"
#include "skinfile/skinfile.h"
#include "skinfile/skinfolder.h"
#include "skinfile/words.h"

namespace {

// W - Left can leave the 16-bit range for a field far left of the window; it saturates.
int16_t saturated16(double v) {
    return static_cast<int16_t>(std::clamp<int64_t>(roundHalfEven(v), INT16_MIN, INT16_MAX));
}

bool samePath(const QString& a, const QString& b) {
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

}  // namespace

// The skin at `path`, or the default skin when it cannot be read, or nothing when neither can;
// one line on standard error for each skin that fails. `used` is the file read (empty for none).
std::optional<skin::SkinFile> FrmOBH::readSkin(const QString& path, QString& used) const {
    skin::SkinFileError err;
    used = SkinFolder::resolveSkinFile(path);
    if (auto s = skin::SkinFile::read(used, &err)) return s;
    const QString def = defaultSkinPath();
    const bool tryDefault = !samePath(def, used);
    program.services.reports.report(
        path, QStringLiteral("%1; %2").arg(
                  err.text(), tryDefault ? QStringLiteral("loading the default skin instead")
                                         : QStringLiteral("showing a bare window")));
    used.clear();
    if (!tryDefault) return std::nullopt;
    if (auto s = skin::SkinFile::read(def, &err)) {
        used = def;
        return s;
    }
    program.services.reports.report(
        def,
        QStringLiteral("%1; the default skin failed too, showing a bare window").arg(err.text()));
    return std::nullopt;
}

void FrmOBH::sLoad(const QString& path) {
    if (List(0).ListCount() > 0) svskd();
    // A skin load re-creates the window in its normal state, at its windowed place.
    if (WindowState() != tk::StateNormal) setWindowState(tk::StateNormal);
    savedLeft = static_cast<int32_t>(roundHalfEven(Left()));
    savedTop = Top();
    shape.reset();

    // The whole file is read before the window is touched, so a bad skin is never half-applied.
    QString used;
    const std::optional<skin::SkinFile> s = readSkin(path, used);
    resetDesign();
    Move(static_cast<float>(savedLeft), savedTop);
    loadingPath_ = used;
    if (s)
        applySkin(*s, used);
    else
        applyBare();
    finishLoad();
}

// Steps after the skin's own items: the playlist, the volume, the shape, the selection.
void FrmOBH::finishLoad() {
    // The window manager may not shrink the window below the skin's size either (it broke the
    // anchoring); the frame drag holds it there on its own.
    setMinSize(QSizeF(skinW, skinH));
    setStacking();
    if (List(0).ListCount() == 0) loskd();
    vol(volume.toDouble());
    setrgn();
    if (List.exists(1) && List(1).ListCount() > 0) List(1).setListIndex(0);
    Show();
}

void FrmOBH::applySkin(const skin::SkinFile& s, const QString& path) {
    setWidth(static_cast<float>(static_cast<int16_t>(s.width * tk::kTwipsPerPixel)));
    skinW = Width();
    setHeight(static_cast<float>(static_cast<int16_t>(s.height * tk::kTwipsPerPixel)));
    skinH = static_cast<int16_t>(roundHalfEven(Height()));
    loadButtons(s);
    loadPictures(s);
    loadSliders(s);
    loadCaptions(s);
    loadTextFields(s);
    tk::ListBox& l0 = List(0);
    QFont f = l0.Font();
    f.setFamily(s.list.fontName);
    f.setBold(s.list.bold);
    f.setItalic(s.list.italic);
    l0.setFont(f);
    l0.setForeColor(static_cast<uint32_t>(s.list.foreColor));
    l0.setBackColor(static_cast<uint32_t>(s.list.backColor));
    layout.splitX = s.splitX;
    layout.splitY = s.splitY;
    layout.designW = skinW;
    layout.designH = skinH;
    loadPictureFiles(path);
}

void FrmOBH::loadButtons(const skin::SkinFile& s) {
    const float W = Width(), H = Height();
    for (const skin::ButtonRec& r : s.buttons) {
        const int i = nBtn + 1;
        tk::PictureBox& b = BTN.Load(i);
        BTN1.Load(i);
        BTN2.Load(i);
        BTN3.Load(i);
        nBtn = i;
        buttons.btnCmd[i] = r.cmd;
        b.setToolTipText(skin::commandTip(r.cmd));
        b.setLeft(r.left);
        layout.btnR[i] = W - b.Left();
        b.setTop(r.top);
        layout.btnB[i] = H - b.Top();
        b.setVisible(true);
    }
}

void FrmOBH::loadPictures(const skin::SkinFile& s) {
    const float W = Width(), H = Height();
    for (const skin::PictureRec& r : s.pictures) {
        const int i = nPic + 1;
        tk::PictureBox& p = Pic.Load(i);
        nPic = i;
        p.setBackColor(static_cast<uint32_t>(r.backColor));
        p.setLeft(r.left);
        layout.picR[i] = W - p.Left();
        p.setTop(r.top);
        layout.picB[i] = H - p.Top();
        p.setVisible(true);
    }
}

void FrmOBH::loadSliders(const skin::SkinFile& s) {
    const float W = Width(), H = Height();
    for (const skin::SliderRec& r : s.hSliders) {
        const int i = nGS + 1;
        tk::PictureBox& thumb = GSV.Load(i);
        tk::PictureBox& track = GS.Load(i);
        nGS = i;
        track.setLeft(r.left);
        layout.gsR[i] = W - track.Left();
        track.setTop(r.top);
        layout.gsB[i] = H - track.Top();
        thumb.Move(track.Left(), track.Top());
        track.setHeight(r.height);
        track.setWidth(r.width);
        sliders.gsCmd[i] = r.cmd;
        track.setToolTipText(skin::commandTip(r.cmd));
        thumb.setToolTipText(track.ToolTipText());
        track.setVisible(true);
        thumb.setVisible(true);
    }
    for (const skin::SliderRec& r : s.vSliders) {
        const int i = nVS + 1;
        tk::PictureBox& thumb = VSV.Load(i);
        tk::PictureBox& track = VS.Load(i);
        nVS = i;
        track.setLeft(r.left);
        layout.vsR[i] = W - track.Left();
        track.setTop(r.top);
        layout.vsB[i] = H - track.Top();
        thumb.Move(track.Left(), track.Top());
        track.setHeight(r.height);
        track.setWidth(r.width);
        sliders.vsCmd[i] = r.cmd;
        track.setToolTipText(skin::commandTip(r.cmd));
        thumb.setToolTipText(track.ToolTipText());
        track.setVisible(true);
        thumb.setVisible(true);
    }
}

void FrmOBH::loadCaptions(const skin::SkinFile& s) {
    for (const skin::CaptionRec& r : s.captions) {
        const int i = nLabel + 1;
        tk::Label& l = Label.Load(i);
        nLabel = i;
        // The font before the caption: an auto-sized label measures its text on each change,
        // and measuring the design's empty caption costs nothing beside shaping a text twice.
        QFont f = l.Font();
        f.setFamily(r.fontName);
        f.setBold(r.bold);
        f.setItalic(r.italic);
        l.setFont(f);
        l.setCaption(r.caption);
        l.setLeft(r.left);
        l.setTop(r.top);
        l.setForeColor(static_cast<uint32_t>(r.foreColor));
        l.setVisible(true);
    }
}

void FrmOBH::loadTextFields(const skin::SkinFile& s) {
    const float W = Width(), H = Height();
    for (const skin::TextFieldRec& r : s.textFields) {
        const int i = nText + 1;
        tk::TextBox& t = Text1.Load(i);
        nText = i;
        t.setText(r.text);
        txtInit[i] = t.Text();
        t.setLeft(r.left);
        layout.txtR[i] = saturated16(W - t.Left());
        t.setTop(r.top);
        layout.txtB[i] = H - t.Top();
        t.setWidth(r.width);
        t.setHeight(r.height);
        QFont f = t.Font();
        f.setPointSize(fontSizeForHeight(t.Height()));
        f.setFamily(r.fontName);
        f.setBold(r.bold);
        f.setItalic(r.italic);
        t.setFont(f);
        t.setForeColor(static_cast<uint32_t>(r.foreColor));
        t.setBackColor(static_cast<uint32_t>(r.backColor));
        t.setVisible(true);
    }
}
