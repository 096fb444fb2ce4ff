#pragma once

#include <QString>

namespace skingen {

// Writes the default skin into `root`: skins/default.s2p (Windows-1251, CR LF), its picture
// folder skins/default/ with rgn.dat, and icons/.swf.ico, .pln.ico, .s2p.ico. On failure
// returns false with the reason.
bool writeAll(const QString& root, QString* error);

}  // namespace skingen
