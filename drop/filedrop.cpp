#include "drop/filedrop.h"

#include <QFileInfo>

#include "platform/services/reports.h"
#include "platform/toolkit/filelistbox.h"
#include "playlist/frmdir.h"

FileDrop::FileDrop(Target& target, platform::Reports& reports)
    : target_(target), reports_(reports) {}

FileDrop::Kind FileDrop::kindOf(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) return Kind::None;
    if (info.isDir()) return Kind::Folder;
    if (!info.isFile()) return Kind::None;
    const QString name = info.fileName();
    if (name.endsWith(QStringLiteral(".swf"), Qt::CaseInsensitive)) return Kind::Movie;
    if (name.endsWith(QStringLiteral(".pln"), Qt::CaseInsensitive)) return Kind::Playlist;
    if (name.endsWith(QStringLiteral(".s2p"), Qt::CaseInsensitive)) return Kind::Skin;
    return Kind::None;
}

bool FileDrop::accepts(const QStringList& files) {
    if (files.size() == 1) return kindOf(files[0]) != Kind::None;
    for (const QString& f : files) {
        const Kind k = kindOf(f);
        if (k == Kind::Movie || k == Kind::Folder) return true;
    }
    return false;
}

void FileDrop::drop(const QStringList& files) {
    for (const QString& f : files) {
        switch (kindOf(f)) {
            case Kind::Movie:
                target_.appendMovie(f);
                break;
            case Kind::Folder:
                appendFolder(f);
                break;
            case Kind::Playlist:
                if (files.size() == 1)
                    target_.loadPlaylist(f);
                else
                    reports_.report(f, QStringLiteral("not loaded: drop a playlist by itself"));
                break;
            case Kind::Skin:
                if (files.size() == 1)
                    target_.applySkin(f);
                else
                    reports_.report(f, QStringLiteral("not applied: drop a skin by itself"));
                break;
            case Kind::None:
                reports_.report(
                    f, QStringLiteral("not taken: not a movie, a folder, a playlist or a skin"));
                break;
        }
    }
}

// The files the folder browser lists for the folder with its type boxes as designed, in its
// order, each joined to the folder as its OK joins them.
void FileDrop::appendFolder(const QString& folder) {
    tk::FileListBox list(nullptr, QStringLiteral("drop"));
    list.setPattern(FrmDIR::designPattern());
    if (!list.setPath(folder)) {
        reports_.report(folder, QStringLiteral("the folder cannot be read; nothing added"));
        return;
    }
    if (list.files().isEmpty()) reports_.report(folder, QStringLiteral("no movies in the folder"));
    for (const QString& name : list.files()) target_.appendMovie(FrmDIR::joinPath(folder, name));
}
