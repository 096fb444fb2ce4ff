// The playlist operations of the skin window: clear, delete, save, load, pl.plw and the double
// click.
#include "playlist/playlistops.h"

#include "platform/services/filedialogs.h"
#include "platform/services/reports.h"
#include "playlist/entries.h"
#include "settings/datafile.h"

namespace {

const QString kFilter = QStringLiteral("*.pln|*.pln");

// Writes the playlist file; one that could not be written is reported in one line and the
// old file stays whole.
void writePlaylist(const QString& path, const std::vector<playlist::Entry>& entries,
                   platform::Reports& reports) {
    QString why;
    if (!playlist::write(path, entries, &why))
        reports.report(path, QStringLiteral("not written: ") + why);
}

}  // namespace

PlaylistBoxes::PlaylistBoxes(tk::ControlArray<tk::ListBox>& list, const QString& folder,
                             platform::FileDialogs& dialogs, platform::Reports& reports,
                             Player& player)
    : List(list), folder_(folder), dialogs_(dialogs), reports_(reports), player_(player) {}

void PlaylistBoxes::clear() {
    if (!hasPlaylist()) return;
    List(0).Clear();
    List(1).Clear();
}

void PlaylistBoxes::delfile() {
    if (!hasPlaylist()) return;
    const int k = List(1).ListIndex();
    if (k < 0) return;
    List(0).RemoveItem(k);
    List(1).RemoveItem(k);
    // The entry that followed becomes current; after the last one, none is.
    List(1).setListIndex(k < List(1).ListCount() ? k : -1);
}

void PlaylistBoxes::savpl() {
    if (!hasPlaylist()) return;
    const QString name = dialogs_.saveFile(kFilter);
    if (name.isEmpty()) return;
    // ".pln" is appended always, also to a name that already ends in it.
    const QString path = name + QStringLiteral(".pln");
    writePlaylist(path, playlist::entriesOf(List(0), List(1)), reports_);
}

void PlaylistBoxes::lodpl() {
    if (!hasPlaylist()) return;
    const QString name = dialogs_.openFile(kFilter);
    if (!name.isEmpty()) lodpl(name);
}

void PlaylistBoxes::lodpl(const QString& name) {
    if (!hasPlaylist()) return;
    // Read into a separate list first: a file that gives nothing leaves the playlist as it is.
    playlist::ReadResult r = playlist::read(name);
    if (!r.complete())
        reports_.report(
            name, r.error + (r.failed ? QStringLiteral("; the playlist is unchanged") : QString()));
    if (r.failed) return;
    clear();
    playlist::appendStored(List(0), List(1), r.entries, name, reports_);
}

void PlaylistBoxes::svskd() {
    if (!hasPlaylist()) return;
    writePlaylist(plwPath(), playlist::entriesOf(List(0), List(1)), reports_);
}

void PlaylistBoxes::loskd() {
    if (!hasPlaylist()) return;
    // Only a file listed under exactly this name counts, also on a file system that ignores case.
    if (!record::listsFile(folder_, QStringLiteral("pl.plw"))) return;
    // Whatever could not be read is kept aside before the next svskd replaces the file.
    if (!playlist::loadPlaylistFile(plwPath(), List(0), List(1), reports_) &&
        record::keepBadCopy(plwPath()))
        reports_.report(plwPath(), QStringLiteral("kept as pl.plw.bad"));
}

// Only List(1) is shown, so only it can be double-clicked; either index plays the current entry.
void PlaylistBoxes::List_DblClick(int /*index*/) {
    player_.playEntry(hasPlaylist() ? List(0).List(List(1).ListIndex()) : QString());
}
