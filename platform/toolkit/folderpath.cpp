#include "platform/toolkit/folderpath.h"

#include <QDir>
#include <QFileInfo>

namespace tk {

FolderMove moveToFolder(QString& path, const QString& to) {
    const QFileInfo fi(to);
    if (to.isEmpty() || !fi.isDir() || !fi.isReadable()) return {};
    const QString clean = QDir::cleanPath(fi.absoluteFilePath());
    if (clean == path) return {.ok = true, .moved = false};
    path = clean;
    return {.ok = true, .moved = true};
}

}  // namespace tk
