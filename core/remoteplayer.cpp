#include "core/remoteplayer.h"

#include "core/frmgl.h"
#include "core/trayicon.h"
#include "playlist/entries.h"
#include "skin/frmobh.h"

platform::FlashControl* FrmGLRemote::flash() const {
    return gl_.program.obh ? gl_.program.obh->ShockwaveFlash1.get() : nullptr;
}

bool FrmGLRemote::hasPlaylist() const {
    const FrmOBH* s = gl_.program.obh;
    return s && s->List.exists(0) && s->List.exists(1);
}

// A stop leaves the one blank that unloads the movie.
QString FrmGLRemote::movie() {
    platform::FlashControl* f = flash();
    return f ? f->Movie().trimmed() : QString();
}

bool FrmGLRemote::payzed() const {
    return gl_.program.obh && gl_.program.obh->playback.payzed;
}

std::optional<bool> FrmGLRemote::Playing() {
    platform::FlashControl* f = flash();
    return f ? f->Playing() : std::nullopt;
}

std::optional<int32_t> FrmGLRemote::CurrentFrame() {
    platform::FlashControl* f = flash();
    return f ? f->CurrentFrame() : std::nullopt;
}

std::optional<int32_t> FrmGLRemote::TotalFrames() {
    platform::FlashControl* f = flash();
    return f ? f->TotalFrames() : std::nullopt;
}

std::optional<int32_t> FrmGLRemote::PercentLoaded() {
    platform::FlashControl* f = flash();
    return f ? f->PercentLoaded() : std::nullopt;
}

int32_t FrmGLRemote::fps() const {
    return gl_.monitor.fps;
}

int FrmGLRemote::entries() const {
    return hasPlaylist() ? gl_.program.obh->List(1).ListCount() : 0;
}

int FrmGLRemote::current() const {
    return hasPlaylist() ? gl_.program.obh->List(1).ListIndex() : -1;
}

QString FrmGLRemote::path(int entry) const {
    return hasPlaylist() ? gl_.program.obh->List(0).List(entry) : QString();
}

QString FrmGLRemote::name(int entry) const {
    return hasPlaylist() ? gl_.program.obh->List(1).List(entry) : QString();
}

double FrmGLRemote::volume() const {
    return gl_.program.obh ? gl_.program.obh->volume.toDouble() : 0.0;
}

void FrmGLRemote::Pause() {
    if (gl_.program.obh) gl_.program.obh->Pause();
}

void FrmGLRemote::Stopp() {
    if (gl_.program.obh) gl_.program.obh->Stopp();
}

void FrmGLRemote::nextt() {
    if (gl_.program.obh) gl_.program.obh->nextt();
}

void FrmGLRemote::prevv() {
    if (gl_.program.obh) gl_.program.obh->prevv();
}

void FrmGLRemote::playCurrent() {
    if (gl_.program.obh) gl_.program.obh->List_DblClick(1);
}

void FrmGLRemote::seekFrame(int32_t frame) {
    platform::FlashControl* f = flash();
    if (!f) return;
    f->GotoFrame(frame);
    f->Play();
}

// Played as a double click on its new row plays it.
QString FrmGLRemote::addAndPlay(const QString& path) {
    if (!hasPlaylist()) return QStringLiteral("the player has no playlist yet");
    FrmOBH& s = *gl_.program.obh;
    if (QString why = playlist::refusal(path, s.List(1).ListCount()); !why.isEmpty()) return why;
    playlist::append(s.List(0), s.List(1), path, gl_.program.services.reports);
    s.List(1).setListIndex(s.List(1).ListCount() - 1);
    s.List_DblClick(1);
    return {};
}

void FrmGLRemote::vol(double v) {
    if (gl_.program.obh) gl_.program.obh->vol(v);
}

// From the tray as a click on its icon brings it back; from the taskbar as restoring the
// controller window does.
void FrmGLRemote::raise() {
    if (gl_.shutDown()) return;
    if (gl_.trayShown())
        gl_.Form_MouseDown(TrayIcon::LeftPress);
    else if (gl_.WindowState() == tk::StateMinimized)
        gl_.setWindowState(tk::StateNormal);
    if (gl_.program.obh) gl_.program.obh->Show();
}

void FrmGLRemote::quit() {
    gl_.Unload(1);
}
