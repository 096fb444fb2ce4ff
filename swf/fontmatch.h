#pragma once

#include <QString>

namespace swf {

// The installed font family fontconfig picks for a movie's font name, as the desktop would
// substitute it ("Arial" to a metric-compatible family where Arial is not installed). The
// movie's generic names map to fontconfig's: _sans, _serif, _typewriter and their Japanese
// forms; an empty name is _sans. Answers are kept, so each name is looked up once.
QString matchFontFamily(const QString& name, bool bold, bool italic);

}  // namespace swf
