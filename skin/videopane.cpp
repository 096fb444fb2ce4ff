// The video pane: its resize handler keeps vek2 on the pane, centres the message and sizes and
// centres the Flash player control by the aspect and zoom of the options dialog; the playlist
// column it may cover, and the start of an entry chosen in the playlist.
#include <cmath>

#include "platform/services/controller.h"
#include "platform/toolkit/decimal.h"
#include "platform/toolkit/toolkit.h"
#include "settings/frmopt.h"
#include "skin/frmobh.h"
#include "skinfile/pieces.h"

using namespace skin::piece;

namespace {

struct Aspect {
    int num;
    int den;
    double k;  // zoom of the wider aspects
};

// The aspect of the selected option; 4:3 when none is selected.
Aspect selectedAspect(const FrmOPT& opt) {
    if (opt.prop2.Value()) return {16, 9, 1.35};
    if (opt.prop3.Value()) return {47, 20, 1.75};
    return {4, 3, 1.0};
}

}  // namespace

void FrmOBH::VEKR_Resize() {
    vek2.Move(VEKR.Left(), VEKR.Top(), VEKR.Width(), VEKR.Height());

    // Integer halves of the rounded widths, as the message was designed to sit.
    const int64_t half = roundHalfEven(VEKR.Width()) / 2 - roundHalfEven(Txt.Width()) / 2;
    Txt.setLeft(static_cast<float>(half));
    txth.setLeft(Txt.Left() + 30);
    txth.setTop(Txt.Top() + 30);

    if (!ShockwaveFlash1) return;  // between loads the pane holds no control
    platform::FlashControl& fl = *ShockwaveFlash1;
    if (program.opt && program.opt->Check1.Value() == 1) fitAspect(fl);
    fl.setTop(VEKR.Height() / 2 - fl.Height() / 2);
    fl.setLeft(VEKR.Width() / 2 - fl.Width() / 2);
}

void FrmOBH::fitAspect(platform::FlashControl& fl) {
    const float paneW = VEKR.Width();
    const float paneH = VEKR.Height();
    // A pane without height has no ratio: the control keeps its size.
    if (!(paneH > 0)) return;
    const FrmOPT& opt = *program.opt;
    const Aspect a = selectedAspect(opt);
    const double fv = opt.Picture2.Height() / 1455.0;
    const double fh = opt.Picture2.Width() / 1935.0;
    // The pane's ratio in single precision against the aspect in double: a pane of exactly
    // the aspect takes the first branch when rounding makes its ratio the larger.
    const float paneRatio = paneW / paneH;
    if (static_cast<double>(paneRatio) > static_cast<double>(a.num) / a.den) {
        fl.setHeight(static_cast<float>(paneH * (a.k * fv)));
        fl.setWidth(static_cast<float>(a.num * static_cast<double>(fl.Height()) / a.den));
    } else {
        fl.setWidth(static_cast<float>(fh * paneW));
        fl.setHeight(static_cast<float>(a.den * static_cast<double>(fl.Width()) / a.num));
    }
}

void FrmOBH::Pl() {
    plhide = !plhide;
    if (!Pict.exists(kLeft) || !Pict.exists(kRight) || !Pict.exists(kDivider)) return;
    float width;
    if (WindowState() != tk::StateNormal)
        width = plhide ? float(tk::Toolkit::instance().screenSizePx().width() * tk::kTwipsPerPixel)
                       : Pict(kDivider).Left();
    else
        width = plhide ? Width() - Pict(kLeft).Width() - Pict(kRight).Width()
                       : Pict(kDivider).Left() - Pict(kLeft).Width();
    VEKR.setWidth(width);
}

void FrmOBH::playEntry(const QString& path) {
    if (ShockwaveFlash1) ShockwaveFlash1->GotoFrame(1);
    if (program.controller) {
        program.controller->play_swf(path);
        program.controller->window().SetFocus();
    }
}
