#include "core/optionshost.h"

#include "core/frmgl.h"
#include "core/transrepent.h"
#include "playlist/folderbrowser.h"
#include "settings/frmopt.h"
#include "skin/frmobh.h"

void FrmGLOptionsHost::sopt() {
    gl_.sopt();
}

void FrmGLOptionsHost::lopt() {
    gl_.lopt();
}

void FrmGLOptionsHost::focusController() {
    if (gl_.Visible()) gl_.SetFocus();
}

void FrmGLOptionsHost::loadSkin(const QString& path) {
    FrmOBH* s = gl_.program.obh;
    if (!s) return;
    s->Show();
    s->sLoad(path);
}

void FrmGLOptionsHost::SetAlpha(int alpha) {
    if (FrmOBH* s = gl_.program.obh) transrepent::SetAlpha(*s, alpha);
}

void FrmGLOptionsHost::setMessageColor(uint32_t bgr) {
    FrmOBH* s = gl_.program.obh;
    if (!s) return;
    s->Txt.setBackColor(bgr);
    s->Txt.setForeColor(bgr);
}

tk::Control* FrmGLOptionsHost::movie() {
    return gl_.program.obh ? gl_.program.obh->ShockwaveFlash1.get() : nullptr;
}

QSizeF FrmGLOptionsHost::paneSize() const {
    const FrmOBH* s = gl_.program.obh;
    return s ? QSizeF(s->VEKR.Width(), s->VEKR.Height()) : QSizeF();
}

void FrmGLOptionsHost::setQuality(const QString& quality) {
    if (FrmOBH* s = gl_.program.obh)
        if (s->ShockwaveFlash1) s->ShockwaveFlash1->setQuality2(quality);
}

// The folder browser in its skin-folder mode; its OK sets SkinPatch, which refills the list.
void FrmGLOptionsHost::browseSkinsFolder() {
    if (gl_.program.browser) gl_.program.browser->openSkinFolder();
}
