#pragma once

#include <QString>
#include <QStringList>

// The command-line argument the player acts on: the program's arguments joined with single
// blanks, so a path with blanks arrives whole whether or not the shell split it. A relative
// path that names an existing file is made absolute against `cwd`, so that the playlist kept
// in pl.plw still finds it when the player is later started from another folder.
QString commandLineArgument(const QStringList& args, const QString& cwd);

// Several files handed over at once (a selection opened from a file manager): when the joined
// argument names no file but each argument names an existing file, those files as absolute
// paths, in order; otherwise nothing, and the joined argument holds.
QStringList commandLineFiles(const QStringList& args, const QString& cwd);
