#include "core/frmgl.h"
#include "platform/services/filedialogs.h"
#include "playlist/entries.h"
#include "skin/frmobh.h"

void FrmGL::onftf(const QString& pnamef) {
    namef = playlist::fileName(pnamef);
}

// Appends the chosen movie to the playlist; nothing is selected and nothing plays.
void FrmGL::add() {
    if (!program.services.dialogs || !obh_) return;
    const QString path = program.services.dialogs->openFile(QStringLiteral("*.SWF|*.swf|*.*|*.*"));
    if (path.isEmpty()) return;
    onftf(path);
    playlist::append(obh_->List(0), obh_->List(1), path);
}

void FrmOBH::Pause() {
    payzed = !payzed;
    if (!ShockwaveFlash1) return;
    if (payzed)
        ShockwaveFlash1->Stop();
    else
        ShockwaveFlash1->Play();
}

void FrmOBH::Stopp() {
    if (!ShockwaveFlash1) return;
    ShockwaveFlash1->GotoFrame(-1);
    ShockwaveFlash1->Stop();
    ShockwaveFlash1->setBackgroundColor(0);
    ShockwaveFlash1->setMovie(QStringLiteral(" "));
}

// At the last entry the last entry plays again; with nothing selected entry 0 plays.
void FrmOBH::nextt() {
    tk::ListBox& names = List(1);
    const int k = names.ListIndex();
    if (k < names.ListCount() - 1) names.setListIndex(k + 1);
    const int sel = names.ListIndex();
    program.gl->play_swf(sel >= 0 ? List(0).List(sel) : QString());
}

// At the first entry the first entry plays again; with nothing selected nothing plays.
void FrmOBH::prevv() {
    tk::ListBox& names = List(1);
    if (names.ListIndex() > 0) names.setListIndex(names.ListIndex() - 1);
    const int sel = names.ListIndex();
    program.gl->play_swf(sel >= 0 ? List(0).List(sel) : QString());
}
