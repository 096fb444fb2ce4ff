#pragma once

#include <QString>

namespace platform {
class Reports;
}

// Where the program keeps its files. The executable's folder when it is writable (the build
// tree, an unpacked archive): option.ini, pl.plw, skins/ and icons/ all lie there. An
// installed copy (its folder read-only, or share/kvadrik beside it) keeps option.ini and pl.plw in
// the user's configuration folder (~/.config/kvadrik/), where skins/ and icons/ are links to the
// program's data folder, so the program still sees one folder.
//
// Returns the folder, without a trailing "/". A configuration folder that cannot be written
// is reported and the executable's folder used; a data folder that cannot be linked is
// reported and left out.
QString programFolder(const QString& exeDir, const QString& configDir, const QString& dataDir,
                      platform::Reports& reports);
// The same, told whether the executable's folder is writable.
QString programFolder(const QString& exeDir, const QString& configDir, const QString& dataDir,
                      bool exeWritable, platform::Reports& reports);
// The data folder of an installed copy: <exe>/../share/kvadrik when it exists, else the
// first "kvadrik" folder of the system's data folders; empty if none.
QString installedDataFolder(const QString& exeDir);
