#include "interaction/sliders_math.h"
#include "platform/services/audiooutput.h"
#include "platform/services/reports.h"
#include "skin/frmobh.h"
#include "skin/words.h"

// pv is a level 0..1, or above 2 a raw output level (the start-up level given back at
// shutdown). The curve sets the output first in either case; a raw level is then set on its
// own.
void FrmOBH::vol(double pv) {
    volume = Decimal::fromDouble(pv);
    Txt.setText(QString::number(slidermath::volumePercent(pv)) + QStringLiteral(" %"));
    const uint16_t w = slidermath::volumeLevel(pv);
    program.services.audio.setLevel({w, w});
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
        program.services.audio.setLevel({raw, raw});
    }
}

void FrmOBH::progres(double pr) {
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
