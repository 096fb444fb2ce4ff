#pragma once

#include <QString>

namespace tk {

// Where a folder list goes when its Path is set: `ok` is false (and the path kept) when the
// new one names no readable folder; `moved` when its clean absolute form differs from the old.
struct FolderMove {
    bool ok = false;
    bool moved = false;
};
FolderMove moveToFolder(QString& path, const QString& to);

}  // namespace tk
