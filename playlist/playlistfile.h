#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

#include "settings/record.h"

// The playlist file shared by pl.plw and *.pln: a number item (entries − 1, −1 for an empty
// playlist), then for each entry its full path and its display name as text items, in the
// record format (Windows-1251, CR LF; UTF-8 after a byte-order mark when a path or name does
// not fit Windows-1251).
namespace playlist {

// Entry counts are 16-bit: a playlist holds at most this many entries.
inline constexpr int kMaxEntries = 32767;

struct Entry {
    QString path;  // the full path exactly as it was added
    QString name;  // the display name exactly as stored
};

// What a read gave: the entries read completely, in file order, and why the rest was not
// read (one line, empty when the whole file was read).
struct ReadResult {
    std::vector<Entry> entries;
    QString error;
    // Nothing usable was read: the file could not be opened, its first item is not a usable
    // count, or it ends before its first promised entry. A caller that replaces a playlist
    // keeps the old one.
    bool failed = false;
    bool complete() const { return error.isEmpty(); }
};

// Reads a playlist file. A file that ends early keeps the entries read before the end; a
// count above kMaxEntries − 1 keeps the first kMaxEntries entries and reports the rest.
ReadResult parse(const QByteArray& bytes);
ReadResult read(const QString& path);

record::Writer build(const std::vector<Entry>& entries);

// Writes atomically (temporary file renamed into place); on failure the old file stays,
// false is returned and `error` says why.
bool write(const QString& path, const std::vector<Entry>& entries, QString* error = nullptr);

}  // namespace playlist
