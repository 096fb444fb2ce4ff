#include <climits>
#include <optional>

#include "core/frmgl.h"
#include "core/timetext.h"
#include "platform/services/cursorservice.h"
#include "platform/services/reports.h"
#include "playlist/entries.h"
#include "remote/mediaremote.h"
#include "skin/frmobh.h"

namespace {
// Integer division truncating towards zero; nothing where it would fail.
std::optional<int32_t> divide(int32_t a, int32_t b) {
    if (b == 0 || (b == -1 && a == INT32_MIN)) return std::nullopt;
    return a / b;
}

const Decimal kRestartBelow = Decimal::fromRaw(900);   // 0.09
const Decimal kAdvanceAbove = Decimal::fromRaw(9500);  // 0.95
}  // namespace

void FrmGL::play_swf(const QString& pnamef) {
    if (pnamef.isEmpty()) return;
    platform::FlashControl* flash = obh_ ? obh_->ShockwaveFlash1.get() : nullptr;
    if (flash) {
        flash->setBGColor(QStringLiteral("-1"));
        flash->setMovie(pnamef);
        flash->Play();
    }
    started_ = pnamef;
    failureShown_ = false;
    // Setting the interval restarts the count: the probe fires 1000 ms after the latest start.
    Timer3.setInterval(1000);
}

void FrmGL::Timer3_Timer() {
    platform::FlashControl* flash = obh_ ? obh_->ShockwaveFlash1.get() : nullptr;
    if (flash) {
        if (auto cf = flash->CurrentFrame()) fps = *cf;
    }
    Timer3.setInterval(0);
}

// Keeps the one-pixel click target under the pointer while the pointer is strictly inside
// the video pane (screen pixels against window twips).
void FrmGL::monitorSml() {
    curpos = program.services.cursor.pos();
    const float x = static_cast<float>(curpos.x()) * tk::kTwipsPerPixel;
    const float y = static_cast<float>(curpos.y()) * tk::kTwipsPerPixel;
    const float L = obh_->Left(), T = obh_->Top();
    const tk::PictureBox& v = obh_->VEKR;
    if (x > L + v.Left() && x < L + v.Left() + v.Width() && y > T + v.Top() &&
        y < T + v.Top() + v.Height()) {
        obh_->Sml.setTop(y - T - 7);
        obh_->Sml.setLeft(x - L - 7);
    }
}

// The playback monitor. From the frame counters on, each step stands on its own: a control
// call that fails or a division by zero skips only that step; the values computed afresh
// (nf, cf, ns) are then 0 and tsec, proz, timp, timt keep what they held.
void FrmGL::Timer1_Timer() {
    if (!obh_ || shutDown_) return;
    monitorSml();
    platform::FlashControl* flash = obh_->ShockwaveFlash1.get();
    int32_t nf = 0, cf = 0, ns = 0;
    if (flash) {
        if (auto v = flash->TotalFrames()) nf = *v;
        if (auto v = flash->CurrentFrame()) cf = *v;
    }
    if (auto v = divide(nf, fps)) ns = *v;
    if (auto v = divide(cf, fps)) tsec = *v;
    timp = timeText(tsec);
    timt = timeText(ns);
    if (nf != 0) proz = Decimal::ratio(cf, nf);
    // Both rules read Playing; a failed read skips the rule.
    if (flash) {
        auto playing = flash->Playing();
        if (playing && proz < kRestartBelow && !obh_->playback.payzed && !*playing) flash->Play();
    }
    if (flash) {
        auto playing = flash->Playing();
        if (playing && proz > kAdvanceAbove && !obh_->playback.payzed && !*playing) obh_->nextt();
    }
    obh_->progres(proz.toDouble());
    if (flash) showLoadFailure(*flash);
    remote_->refresh();
}

// A movie that cannot be loaded is named with the reason on the screen, once per start (the
// engine has said so on standard error): a black pane alone told the user nothing.
void FrmGL::showLoadFailure(platform::FlashControl& flash) {
    const QString why = flash.loadFailure();
    if (why.isEmpty() || failureShown_) return;
    failureShown_ = true;
    obh_->Txt.setText(playlist::fileName(started_) + QStringLiteral(": ") + why);
}
