#include "interaction/sliders.h"

#include "interaction/sliders_math.h"
#include "platform/services/audiooutput.h"
#include "platform/services/reports.h"
#include "skinfile/words.h"

Sliders::Sliders(Controls c, platform::AudioOutput& audio, platform::Controller*& controller,
                 Window& window)
    : GS(c.GS),
      GSV(c.GSV),
      VS(c.VS),
      VSV(c.VSV),
      nGS(c.nGS),
      nVS(c.nVS),
      List(c.List),
      Txt(c.Txt),
      flash_(c.flash),
      volume_(c.volume),
      audio_(audio),
      controller_(controller),
      window_(window) {}

// pv is a level 0..1, or above 2 a raw output level (the start-up level given back at
// shutdown). The curve sets the output first in either case; a raw level is then set on its
// own.
void Sliders::vol(double pv) {
    volume_ = Decimal::fromDouble(pv);
    Txt.setText(QString::number(slidermath::volumePercent(pv)) + QStringLiteral(" %"));
    const uint16_t w = slidermath::volumeLevel(pv);
    audio_.setLevel({w, w});
    for (int i = 1; i <= nGS; ++i) {
        if (!GS.exists(i) || !GSV.exists(i) || gsCmd[i] != skin::kVolumeWord) continue;
        GSV(i).setLeft(slidermath::volumeThumbPos(pv, GS(i).Left(), GS(i).Width(), GSV(i).Width()));
    }
    // Vertical volume thumbs likewise, their centre at fraction pv of the track from its top,
    // where a press on the track would put them for that level.
    for (int i = 1; i <= nVS; ++i) {
        if (!VS.exists(i) || !VSV.exists(i) || vsCmd[i] != skin::kVolumeWord) continue;
        VSV(i).setTop(slidermath::volumeThumbPos(pv, VS(i).Top(), VS(i).Height(), VSV(i).Height()));
    }
    if (pv > 2) {
        const uint16_t raw = slidermath::rawLevel(pv);
        audio_.setLevel({raw, raw});
    }
}

void Sliders::progres(double pr) {
    for (int i = 1; i <= nGS; ++i) {
        if (!GS.exists(i) || !GSV.exists(i) || gsCmd[i] != skin::kSeekWord) continue;
        GSV(i).setLeft(
            slidermath::progressThumbPos(pr, GS(i).Left(), GS(i).Width(), GSV(i).Width()));
    }
    for (int i = 1; i <= nVS; ++i) {
        if (!VS.exists(i) || !VSV.exists(i) || vsCmd[i] != skin::kSeekWord) continue;
        VSV(i).setTop(
            slidermath::progressThumbPos(pr, VS(i).Top(), VS(i).Height(), VSV(i).Height()));
    }
}

// With no entry selected the thumbs of the playlist-scroll sliders stand as for the first
// entry, centred on the top of their tracks, instead of above them.
void Sliders::placeScrollThumbs() {
    if (!List.exists(1)) return;
    const tk::ListBox& list = List(1);
    const double f = list.ListIndex() < 0 ? 0.0 : double(list.ListIndex()) / (list.ListCount() + 1);
    for (int i = 1; i <= nVS; ++i) {
        if (vsCmd[i] != skin::kScrollWord) continue;
        const tk::PictureBox& track = VS(i);
        const int h = static_cast<int>(roundHalfEven(VSV(i).Height()));
        VSV(i).setTop(
            static_cast<float>(track.Top() + track.Height() * f - static_cast<float>(h / 2)));
    }
}
