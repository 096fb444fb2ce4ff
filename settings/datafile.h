#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Reading and replacing the program's data files (settings, playlists, skins, outlines).
namespace record {

// No real file of the record format comes near this: the largest playlist is about 3.4 MB.
inline constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;

// The bytes of a regular file of at most `limit` bytes. A FIFO, a device, a folder or a file
// past the limit is refused without being read (opening never waits for a writer); nullopt
// then, with a one-line reason in `error`.
std::optional<QByteArray> readFile(const QString& path, QString* error = nullptr,
                                   qint64 limit = kMaxFileBytes);

// Replaces `path` with `bytes`: written to a temporary file beside it, flushed to the disk and
// renamed into place, so a full disk or a crash never leaves a cut file. On failure the old
// file stays whole, the temporary one is removed and `error` says which step failed and why.
// A symbolic link is followed: the file it names is replaced.
bool writeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Keeps a copy of a file that could not be read whole as "<path>.bad" (replacing an older
// one), before the program writes the file anew. False when no copy could be made.
bool keepBadCopy(const QString& path);

// True when `folder` lists a file of exactly the name `name` (letter case too, also on a file
// system that ignores case; hidden ones count). The names are compared as they are: a
// pattern of QDir's would compile a regular expression for it.
bool listsFile(const QString& folder, const QString& name);

}  // namespace record
