#include "core/hotkeytarget.h"

#include "core/frmgl.h"
#include "platform/services/cursorservice.h"
#include "settings/frmopt.h"
#include "skin/frmobh.h"

namespace {
platform::FlashControl* flash(FrmGL& gl) {
    return gl.program.obh ? gl.program.obh->ShockwaveFlash1.get() : nullptr;
}
}  // namespace

QString FrmGLTarget::keyCodeText(int n) const {
    const FrmOPT* o = gl_.program.opt;
    return o && o->AK[n] ? o->AK[n]->Text() : QString();
}

void FrmGLTarget::closePlayer() {
    gl_.Unload(1);
}

void FrmGLTarget::full() {
    if (gl_.program.obh) gl_.program.obh->full();
}

void FrmGLTarget::Pause() {
    if (gl_.program.obh) gl_.program.obh->Pause();
}

void FrmGLTarget::toggleOptions() {
    if (FrmOPT* o = gl_.program.opt) o->setVisible(!o->Visible());
}

void FrmGLTarget::scrshot() {
    gl_.scrshot();
}

void FrmGLTarget::vispan() {
    if (gl_.program.obh) gl_.program.obh->vispan();
}

Decimal FrmGLTarget::proz() const {
    return gl_.monitor.proz;
}

Decimal FrmGLTarget::volume() const {
    return gl_.program.obh ? gl_.program.obh->volume : Decimal();
}

void FrmGLTarget::vol(Decimal v) {
    if (gl_.program.obh) gl_.program.obh->vol(v.toDouble());
}

QString FrmGLTarget::timeMessage() const {
    return gl_.timesText();
}

void FrmGLTarget::showMessage(const QString& text) {
    if (gl_.program.obh) gl_.program.obh->Txt.setText(text);
}

std::optional<int32_t> FrmGLTarget::PercentLoaded() {
    platform::FlashControl* f = flash(gl_);
    return f ? f->PercentLoaded() : std::nullopt;
}

std::optional<int32_t> FrmGLTarget::TotalFrames() {
    platform::FlashControl* f = flash(gl_);
    return f ? f->TotalFrames() : std::nullopt;
}

void FrmGLTarget::GotoFrame(int32_t frame) {
    if (platform::FlashControl* f = flash(gl_)) f->GotoFrame(frame);
}

void FrmGLTarget::Play() {
    if (platform::FlashControl* f = flash(gl_)) f->Play();
}

bool FrmGLTarget::paused() const {
    return gl_.program.obh && gl_.program.obh->playback.payzed;
}

void FrmGLTarget::TxtFunktion() {
    if (gl_.program.obh) gl_.program.obh->TxtFunktion();
}

QPoint FrmGLTarget::cursorPos() {
    gl_.curpos = gl_.program.services.cursor.pos();
    return gl_.curpos;
}

void FrmGLTarget::ShowCursor(bool show) {
    gl_.program.services.cursor.ShowCursor(show);
}

void FrmGLTarget::setSmlVisible(bool v) {
    if (gl_.program.obh) gl_.program.obh->Sml.setVisible(v);
}

bool FrmGLTarget::fullScreen() const {
    return gl_.program.obh && gl_.program.obh->WindowState() == tk::StateMaximized;
}

QString FrmGLTarget::cursorDelayText() const {
    return gl_.program.opt ? gl_.program.opt->Text14.Text() : QString();
}

QString FrmGLTarget::panelDelayText() const {
    return gl_.program.opt ? gl_.program.opt->Combo1.Text() : QString();
}

bool FrmGLTarget::panelShown() const {
    const FrmOBH* s = gl_.program.obh;
    return s && s->VEKR.Height() != s->Height();
}

void FrmGLTarget::messageTick() {
    if (gl_.program.obh) gl_.program.obh->message.countdown();
}
