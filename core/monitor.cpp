#include <climits>
#include <optional>

#include "core/monitor.h"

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

// The skin window as the monitor reads and drives it.
class MonitoredSkin : public PlaybackMonitor::Skin {
  public:
    explicit MonitoredSkin(FrmOBH& obh) : obh_(obh) {}
    platform::FlashControl* movie() override { return obh_.ShockwaveFlash1.get(); }
    bool paused() const override { return obh_.playback.payzed; }
    void nextt() override { obh_.nextt(); }
    void progres(double pr) override { obh_.progres(pr); }
    void showMessage(const QString& text) override { obh_.Txt.setText(text); }
    tk::Form& window() override { return obh_; }
    tk::PictureBox& pane() override { return obh_.VEKR; }
    tk::PictureBox& clickTarget() override { return obh_.Sml; }

  private:
    FrmOBH& obh_;
};

}  // namespace

void FrmGL::play_swf(const QString& pnamef) {
    if (pnamef.isEmpty()) return;
    platform::FlashControl* flash = obh_ ? obh_->ShockwaveFlash1.get() : nullptr;
    if (flash) {
        flash->setBGColor(QStringLiteral("-1"));
        flash->setMovie(pnamef);
        flash->Play();
        // A movie that starts plays: the user's pause ends. Left on, the monitor never moved
        // on at the movie's end and the next press of the pause button resumed instead.
        obh_->playback.payzed = false;
        obh_->Btnup(QStringLiteral("Пауза"));
    }
    monitor.started(pnamef);
    // Setting the interval restarts the count: the probe fires 1000 ms after the latest start.
    Timer3.setInterval(1000);
}

void FrmGL::Timer3_Timer() {
    monitor.probeRate(obh_ ? obh_->ShockwaveFlash1.get() : nullptr);
    Timer3.setInterval(0);
}

void FrmGL::Timer1_Timer() {
    if (!obh_ || shutDown_) return;
    MonitoredSkin skin(*obh_);
    monitor.tick(skin);
    remote_->refresh();
}

PlaybackMonitor::PlaybackMonitor(platform::CursorService& cursor, QPoint& curpos)
    : cursor_(cursor), curpos_(curpos) {}

void PlaybackMonitor::started(const QString& path) {
    started_ = path;
    failureShown_ = false;
}

void PlaybackMonitor::probeRate(platform::FlashControl* flash) {
    if (flash) {
        if (auto cf = flash->CurrentFrame()) fps = *cf;
    }
}

// Keeps the one-pixel click target under the pointer while the pointer is strictly inside
// the video pane (screen pixels against window twips).
void PlaybackMonitor::monitorSml(Skin& skin) {
    curpos_ = cursor_.pos();
    const float x = static_cast<float>(curpos_.x()) * tk::kTwipsPerPixel;
    const float y = static_cast<float>(curpos_.y()) * tk::kTwipsPerPixel;
    const float L = skin.window().Left(), T = skin.window().Top();
    const tk::PictureBox& v = skin.pane();
    if (x > L + v.Left() && x < L + v.Left() + v.Width() && y > T + v.Top() &&
        y < T + v.Top() + v.Height()) {
        skin.clickTarget().setTop(y - T - 7);
        skin.clickTarget().setLeft(x - L - 7);
    }
}

// From the frame counters on, each step stands on its own: a control call that fails or a
// division by zero skips only that step; the values computed afresh (nf, cf, ns) are then 0
// and tsec, proz, timp, timt keep what they held.
void PlaybackMonitor::tick(Skin& skin) {
    monitorSml(skin);
    platform::FlashControl* flash = skin.movie();
    int32_t nf = 0, cf = 0, ns = 0;
    if (flash) {
        if (auto v = flash->TotalFrames()) nf = *v;
        if (auto v = flash->CurrentFrame()) cf = *v;
    }
    if (auto v = divide(nf, fps)) ns = *v;
    if (auto v = divide(cf, fps)) tsec = *v;
    timp = elapsedText_.of(tsec);
    timt = totalText_.of(ns);
    if (nf != 0) proz = Decimal::ratio(cf, nf);
    // Both rules read Playing; a failed read skips the rule.
    if (flash) {
        auto playing = flash->Playing();
        if (playing && proz < kRestartBelow && !skin.paused() && !*playing) flash->Play();
    }
    if (flash) {
        auto playing = flash->Playing();
        if (playing && proz > kAdvanceAbove && !skin.paused() && !*playing) skin.nextt();
    }
    skin.progres(proz.toDouble());
    if (flash) showLoadFailure(skin, *flash);
}

const QString& PlaybackMonitor::TimeTextOf::of(int32_t s) {
    if (s != seconds || text.isNull()) {
        seconds = s;
        text = timeText(s);
    }
    return text;
}

// A movie that cannot be loaded is named with the reason on the screen, once per start (the
// engine has said so on standard error): a black pane alone told the user nothing.
void PlaybackMonitor::showLoadFailure(Skin& skin, platform::FlashControl& flash) {
    const QString why = flash.loadFailure();
    if (why.isEmpty() || failureShown_) return;
    failureShown_ = true;
    skin.showMessage(playlist::fileName(started_) + QStringLiteral(": ") + why);
}
