#include "core/skindrop.h"

#include "platform/services/controller.h"
#include "platform/services/program.h"
#include "playlist/entries.h"
#include "settings/frmopt.h"
#include "skin/frmobh.h"

SkinWindowDrop::SkinWindowDrop(Program& program)
    : program_(program), drop_(*this, program.services.reports) {}

void SkinWindowDrop::attach(tk::Form& window) {
    window.OLEDragOver = [](const QStringList& files, bool& accept) {
        accept = FileDrop::accepts(files);
    };
    window.OLEDragDrop = [this](const QStringList& files) {
        drop_.drop(files);
        if (FrmOBH* s = program_.obh) s->focusController();
    };
}

void SkinWindowDrop::appendMovie(const QString& path) {
    FrmOBH* s = program_.obh;
    if (!s || !s->List.exists(0) || !s->List.exists(1)) return;
    playlist::append(s->List(0), s->List(1), path, program_.services.reports);
}

void SkinWindowDrop::loadPlaylist(const QString& file) {
    if (FrmOBH* s = program_.obh) s->playlistBoxes.lodpl(file);
}

// As a double click in the options dialog's skins list: the skin applies at once, the
// dialog's OK stores it and its Cancel goes back to the stored one.
void SkinWindowDrop::applySkin(const QString& file) {
    FrmOBH* s = program_.obh;
    if (!s || !program_.opt) return;
    program_.opt->namesk = file;
    s->Show();
    s->sLoad(file);
}
