/*
 * Resolves a movie's font name to an installed family through fontconfig and remembers the answer.
 * A request goes through the shared table first; on a miss the name is made generic where it
 * applies and looked up. One mutex covers the table and the lookup.
 */
#include "swf/fontmatch.h"

#include <fontconfig/fontconfig.h>

#include <QHash>
#include <mutex>

namespace swf {
namespace {

QString genericName(const QString& name) {
    if (name.isEmpty() || name == "_sans" || name == QString::fromUtf8("_ゴシック"))
        return "sans-serif";
    if (name == "_serif" || name == QString::fromUtf8("_明朝")) return "serif";
    if (name == "_typewriter" || name == QString::fromUtf8("_等幅")) return "monospace";
    return name;
}

QString lookUp(const QString& family, bool bold, bool italic) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return {};
    const QByteArray utf8 = family.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(utf8.constData()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);  // outlines are what the text is made of
    // Both substitutions must run before FcFontMatch, which expects a pattern completed with the
    // configured aliases and defaults.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    QString out;
    FcChar8* name = nullptr;
    // The string belongs to the match, so it is copied before the match is destroyed.
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch)
        out = QString::fromUtf8(reinterpret_cast<const char*>(name));
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return out;
}

}  // namespace

QString matchFontFamily(const QString& name, bool bold, bool italic) {
    static std::mutex mutex;
    static QHash<QString, QString> known;
    // The two style characters are added even when unset, so each name and style pair has its own
    // key.
    const QString key = name + QChar(bold ? 'b' : '-') + QChar(italic ? 'i' : '-');
    std::lock_guard lock(mutex);
    auto it = known.find(key);
    if (it != known.end()) return *it;
    // Movies bring their own names: the table stays bounded however many a file holds.
    if (known.size() > 4096) known.clear();
    QString family = lookUp(genericName(name), bold, italic);
    // An empty answer is stored as well, so a failed lookup is not repeated.
    known.insert(key, family);
    return family;
}

}  // namespace swf
