#include "core/folderhost.h"

#include "platform/services/program.h"
#include "playlist/entries.h"
#include "settings/frmopt.h"
#include "skin/frmobh.h"

void ProgramFolderHost::appendToPlaylist(const QString& path) {
    FrmOBH* obh = program_.obh;
    if (!obh || !obh->List.exists(0) || !obh->List.exists(1)) return;
    playlist::append(obh->List(0), obh->List(1), path, program_.services.reports);
}

void ProgramFolderHost::setSkinsFolder(const QString& folder) {
    if (program_.opt) program_.opt->SkinPatch.setText(folder);
}
