// The skin loader's pictures: element pictures, frame pieces, the playlist box and the pane.

#include "platform/services/reports.h"
#include "skin/frmobh.h"
#include "skinfile/pieces.h"
#include "skinfile/skinfolder.h"

using namespace skin::piece;

namespace {

const QString kPlaylistWord = QString::fromUtf8("Плэйлист");

QString numbered(const char* pattern, int i) {
    return QString::fromLatin1(pattern).arg(i);
}

}  // namespace

void FrmOBH::loadPictureFiles(const QString& path) {
    SkinFolder folder(path);
    QStringList missing;
    auto picture = [&](const QString& rel) {
        tk::BoxPicture img = folder.picture(rel);
        if (img.isNull()) missing << rel;
        return img;
    };
    for (int i = 1; i <= nBtn; ++i) {
        const tk::BoxPicture normal = picture(numbered("BTN/%1BTN1.bmp", i));
        BTN(i).setPicture(normal);
        BTN1(i).setPicture(normal);
        BTN2(i).setPicture(picture(numbered("BTN/%1BTN2.bmp", i)));
        BTN3(i).setPicture(picture(numbered("BTN/%1BTN3.bmp", i)));
        if (buttons.btnCmd[i] == kPlaylistWord) BTN(i).setPicture(BTN3(i).Picture());
    }
    for (int i = 1; i <= nPic; ++i) Pic(i).setPicture(picture(numbered("PIC/%1Pic.bmp", i)));
    for (int i = 1; i <= nGS; ++i) {
        GS(i).setPicture(picture(numbered("SCRG/%1G.bmp", i)));
        GSV(i).setPicture(picture(numbered("SCRG/%1GV.bmp", i)));
    }
    for (int i = 1; i <= nVS; ++i) {
        VS(i).setPicture(picture(numbered("SCRV/%1V.bmp", i)));
        VSV(i).setPicture(picture(numbered("SCRV/%1VV.bmp", i)));
    }
    std::array<tk::BoxPicture, 13> frame;
    for (int n = 1; n <= 12; ++n) frame[n] = picture(numbered("%1.bmp", n));
    placeFrame(frame);
    PanL.setPicture(frame[1]);
    if (!missing.isEmpty()) {
        QString names = missing.mid(0, 4).join(QStringLiteral(", "));
        if (missing.size() > 4) names += QStringLiteral(" and %1 more").arg(missing.size() - 4);
        program.services.reports.report(path, QStringLiteral("missing pictures: ") + names);
    }
}

// Frame pieces in their order, then the playlist box and the video pane, then the margins of
// the stretching sliders. `frame[n]` is the picture n.bmp (null when missing).
void FrmOBH::placeFrame(const std::array<tk::BoxPicture, 13>& frame) {
    const float W = Width(), H = Height();
    auto piece = [&](int n, int bmp) -> tk::PictureBox& {
        tk::PictureBox& p = Pict.Load(n);
        p.setPicture(frame[bmp]);
        return p;
    };
    auto docked = [&](int n, int bmp, int align, int pointer) {
        tk::PictureBox& p = piece(n, bmp);
        p.setMousePointer(pointer);
        p.setAlign(align);
        p.setVisible(true);
    };
    auto at = [&](int n, int bmp, auto place, int pointer = tk::PointerDefault) {
        tk::PictureBox& p = piece(n, bmp);
        p.setMousePointer(pointer);
        place(p);
        p.setVisible(true);
    };
    at(kCorner, 7, [&](tk::PictureBox& p) { p.Move(W - p.Width(), H - p.Height()); });
    docked(kBottom, 6, tk::AlignBottom, tk::PointerDefault);
    at(kTopRight, 5, [&](tk::PictureBox& p) { p.Move(W - p.Width(), 0); });
    at(kTopLeft, 4, [&](tk::PictureBox& p) { p.Move(0, 0); });
    docked(kLeft, 2, tk::AlignLeft, tk::PointerSizeWE);
    docked(kRight, 3, tk::AlignRight, tk::PointerSizeWE);
    at(kColumnBottomRight, 12, [&](tk::PictureBox& p) {
        p.Move(Pict(kRight).Left() - p.Width(), Pict(kBottom).Top() - p.Height());
    });
    at(kColumnBottomLeft, 11, [&](tk::PictureBox& p) {
        p.Move(W - Pict(kTopRight).Width(), Pict(kBottom).Top() - p.Height());
    });
    at(
        kDivider, 8,
        [&](tk::PictureBox& p) { p.Move(W - Pict(kTopRight).Width(), Pict(kTopRight).Height()); },
        tk::PointerSizeWE);
    at(kColumnRight, 10, [&](tk::PictureBox& p) {
        p.Move(Pict(kRight).Left() - p.Width(), Pict(kTopRight).Height());
    });
    at(kColumnTop, 9,
       [&](tk::PictureBox& p) { p.Move(W - Pict(kTopRight).Width(), Pict(kTopLeft).Height()); });

    // Sizes cannot go below zero: a skin whose pieces overlap gets an empty box or pane.
    tk::ListBox& l1 = List.Load(1);
    const float ll = W - Pict(kTopRight).Width() + Pict(kDivider).Width() - 30;
    const float lt = Pict(kColumnTop).Height() + Pict(kTopLeft).Height() - 10;
    l1.Move(ll, lt, std::max(0.0f, Pict(kColumnRight).Left() - ll + 120),
            std::max(0.0f, Pict(kColumnBottomLeft).Top() - lt + 40));
    l1.setVisible(true);
    VEKR.Move(Pict(kLeft).Width(), Pict(kTopLeft).Height(),
              std::max(0.0f, Pict(kDivider).Left() - Pict(kLeft).Width()),
              std::max(0.0f, H - Pict(kBottom).Height() - Pict(kTopLeft).Height()));
    for (int i = 1; i <= nGS; ++i) layout.gsM[i] = W - GS(i).Width() - GS(i).Left();
    for (int i = 1; i <= nVS; ++i) layout.vsM[i] = H - VS(i).Height() - VS(i).Top();
}

// Back to front: the playlist box under the column's pieces (which hide its edges), the frame,
// the panel picture, the skin's elements (thumbs above their tracks, buttons on top), then
// the video pane, which covers the playlist column when widened, and the click target.
void FrmOBH::setStacking() {
    std::vector<tk::Control*> order;
    if (List.exists(1)) order.push_back(&List(1));
    // The corner lies above every other piece, so its whole grip shows and takes the corner
    // drag: the column's right side, tall enough for any grown window, covered it.
    for (int n : {kBottom, kTopRight, kTopLeft, kLeft, kRight, kColumnBottomRight,
                  kColumnBottomLeft, kDivider, kColumnRight, kColumnTop, kCorner})
        if (Pict.exists(n)) order.push_back(&Pict(n));
    order.push_back(&PanL);
    for (int i = 1; i <= nPic; ++i) order.push_back(&Pic(i));
    for (int i = 1; i <= nGS; ++i) order.insert(order.end(), {&GS(i), &GSV(i)});
    for (int i = 1; i <= nVS; ++i) order.insert(order.end(), {&VS(i), &VSV(i)});
    for (int i = 1; i <= nText; ++i) order.push_back(&Text1(i));
    for (int i = 1; i <= nLabel; ++i) order.push_back(&Label(i));
    for (int i = 1; i <= nBtn; ++i) order.push_back(&BTN(i));
    order.insert(order.end(), {&vek2, &VEKR, &Sml});
    tk::Control::raiseInOrder(order);
}

// The window without a skin: a plain dark frame with the video pane and the playlist column.
void FrmOBH::applyBare() {
    setWidth(640 * tk::kTwipsPerPixel);
    skinW = Width();
    setHeight(400 * tk::kTwipsPerPixel);
    skinH = static_cast<int16_t>(roundHalfEven(Height()));
    layout.splitX = 0;
    layout.splitY = 0;
    layout.designW = skinW;
    layout.designH = skinH;
    List(0).setForeColor(0x00E0E0E0);
    List(0).setBackColor(0x00181818);
    // Pixel sizes of 1.bmp .. 12.bmp as a skin would draw them.
    const int sizes[13][2] = {{0, 0}, {0, 0},   {6, 1},   {6, 1},   {440, 20}, {200, 20}, {1, 6},
                              {6, 6}, {6, 368}, {194, 6}, {6, 368}, {194, 6},  {6, 6}};
    std::array<tk::BoxPicture, 13> frame;
    for (int n = 2; n <= 12; ++n) {
        QImage plain(sizes[n][0], sizes[n][1], QImage::Format_RGB32);
        plain.fill(QColor(0x30, 0x30, 0x30));
        frame[n] = plain;
    }
    placeFrame(frame);
    for (int n = kFirst; n <= kLast; ++n) Pict(n).setBackColor(0x00303030);
}
