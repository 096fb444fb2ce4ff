// The playlist operations of the skin window: clear, delete, save, load, pl.plw, the playlist
// column and the double click.
#include <QDir>

#include "core/frmgl.h"
#include "platform/services/filedialogs.h"
#include "platform/toolkit/toolkit.h"
#include "playlist/entries.h"
#include "settings/datafile.h"
#include "skin/frmobh.h"

namespace {

const QString kFilter = QStringLiteral("*.pln|*.pln");

// The visible list is made by the skin load; before that there is no playlist to act on.
bool hasPlaylist(const FrmOBH& f) {
    return f.List.exists(0) && f.List.exists(1);
}

QString plwPath(const Program& p) {
    return p.folder + QStringLiteral("/pl.plw");
}

// Writes the playlist file; one that could not be written is reported in one line and the
// old file stays whole.
void writePlaylist(const QString& path, const std::vector<playlist::Entry>& entries) {
    QString why;
    if (!playlist::write(path, entries, &why))
        playlist::report(QStringLiteral("playlist %1 not written: %2").arg(path, why));
}

}  // namespace

void FrmOBH::clear() {
    if (!hasPlaylist(*this)) return;
    List(0).Clear();
    List(1).Clear();
}

void FrmOBH::delfile() {
    if (!hasPlaylist(*this)) return;
    const int k = List(1).ListIndex();
    if (k < 0) return;
    List(0).RemoveItem(k);
    List(1).RemoveItem(k);
    // The entry that followed becomes current; after the last one, none is.
    List(1).setListIndex(k < List(1).ListCount() ? k : -1);
}

void FrmOBH::savpl() {
    if (!hasPlaylist(*this) || !program.services.dialogs) return;
    const QString name = program.services.dialogs->saveFile(kFilter);
    if (name.isEmpty()) return;
    // ".pln" is appended always, also to a name that already ends in it.
    const QString path = name + QStringLiteral(".pln");
    writePlaylist(path, playlist::entriesOf(List(0), List(1)));
}

void FrmOBH::lodpl() {
    if (!hasPlaylist(*this) || !program.services.dialogs) return;
    const QString name = program.services.dialogs->openFile(kFilter);
    if (name.isEmpty()) return;
    // Read into a separate list first: a file that gives nothing leaves the playlist as it is.
    playlist::ReadResult r = playlist::read(name);
    if (!r.complete())
        playlist::report(
            QStringLiteral("playlist %1: %2%3")
                .arg(name, r.error,
                     r.failed ? QStringLiteral("; the playlist is unchanged") : QString()));
    if (r.failed) return;
    clear();
    playlist::appendStored(List(0), List(1), r.entries);
}

void FrmOBH::svskd() {
    if (!hasPlaylist(*this)) return;
    writePlaylist(plwPath(program), playlist::entriesOf(List(0), List(1)));
}

void FrmOBH::loskd() {
    if (!hasPlaylist(*this)) return;
    // Only a file listed under exactly this name counts, also on a file system that ignores case.
    const QStringList found = QDir(program.folder)
                                  .entryList({QStringLiteral("pl.plw")},
                                             QDir::Files | QDir::Hidden | QDir::CaseSensitive);
    if (!found.contains(QStringLiteral("pl.plw"))) return;
    // Whatever could not be read is kept aside before the next svskd replaces the file.
    if (!playlist::loadPlaylistFile(plwPath(program), List(0), List(1)) &&
        record::keepBadCopy(plwPath(program)))
        playlist::report(QStringLiteral("%1 is kept as pl.plw.bad").arg(plwPath(program)));
}

void FrmOBH::Pl() {
    plhide = !plhide;
    if (!Pict.exists(4) || !Pict.exists(5) || !Pict.exists(8)) return;
    float width;
    if (WindowState() != tk::StateNormal)
        width =
            plhide ? float(tk::Toolkit::instance().screenSizePx().width() * 15) : Pict(8).Left();
    else
        width =
            plhide ? Width() - Pict(4).Width() - Pict(5).Width() : Pict(8).Left() - Pict(4).Width();
    VEKR.setWidth(width);
}

// Only List(1) is shown, so only it can be double-clicked; either index plays the current entry.
void FrmOBH::List_DblClick(int /*index*/) {
    if (ShockwaveFlash1) ShockwaveFlash1->GotoFrame(1);
    if (program.gl) {
        program.gl->play_swf(hasPlaylist(*this) ? List(0).List(List(1).ListIndex()) : QString());
        program.gl->SetFocus();
    }
}
