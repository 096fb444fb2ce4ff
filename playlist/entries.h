#pragma once

#include <QString>
#include <vector>

#include "playlist/playlistfile.h"

namespace tk {
class ListBox;
}
namespace platform {
class Reports;
}

// The playlist held in two list boxes of the skin window: `paths` (List(0), hidden) has the
// full path of entry i in row i, `names` (List(1), shown) its display name. Both always hold
// the same number of rows; entries are only appended at the end or removed.
namespace playlist {

// The part of a path after its last "/" or "\" (the whole path when it has neither).
QString fileName(const QString& path);
// "<n>. <file name>", n being the number of entries before the addition plus one.
QString displayName(int entriesBefore, const QString& path);

// Why `path` cannot be appended to a playlist that holds `count` entries: a path holding a
// double quote (it would not read back from a playlist file), or a full playlist. Empty when
// it can.
QString refusal(const QString& path, int count);

// Appends one entry with its numbered display name. Never changes the current entry. A
// refused path is reported in one line and false is returned.
bool append(tk::ListBox& paths, tk::ListBox& names, const QString& path,
            platform::Reports& reports);

// Appends entries as they are stored (no display name is rebuilt). Entries that would make
// the playlist longer than kMaxEntries are refused with one report about `from`, the file
// they came from; returns how many were appended.
int appendStored(tk::ListBox& paths, tk::ListBox& names, const std::vector<Entry>& entries,
                 const QString& from, platform::Reports& reports);

// The entries of the two lists, row by row.
std::vector<Entry> entriesOf(const tk::ListBox& paths, const tk::ListBox& names);

// Reads the playlist file `file` and appends its entries, as stored, to the two lists; what
// could not be read is reported in one line. Returns false when the file was not read
// whole. Used for a *.pln named on the command line (after clearing) and by loskd.
bool loadPlaylistFile(const QString& file, tk::ListBox& paths, tk::ListBox& names,
                      platform::Reports& reports);

}  // namespace playlist
