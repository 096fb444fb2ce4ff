// "Загрузить_директорию" without the folder browser: the open dialog picks a file, and every
// movie of that file's folder is appended to the playlist, as the browser's OK would.
#include <QDir>
#include <QFileInfo>

#include "platform/services/filedialogs.h"
#include "platform/toolkit/filelistbox.h"
#include "playlist/entries.h"
#include "skin/frmobh.h"

namespace {
// The browser's own type list.
const QString kPattern = QStringLiteral("*.swf;*.avi;*.mpg;*.mp3;*.wav;*.wma;*.vob");
}  // namespace

void FrmOBH::loaddir() {
    if (!program.services.dialogs || !List.exists(0) || !List.exists(1)) return;
    const QString chosen = program.services.dialogs->openFile(
        QStringLiteral("Файлы папки|") + kPattern + QStringLiteral("|*.*|*.*"));
    if (chosen.isEmpty()) return;
    const QString folder = QFileInfo(chosen).absolutePath();
    // Plain files without the hidden ones, in the file list's order (no case).
    const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names)
        if (tk::FileListBox::matches(name, kPattern))
            playlist::append(List(0), List(1), folder + QLatin1Char('/') + name);
}
