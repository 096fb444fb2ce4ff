#include "skinfile/rgnfile.h"

#include <QFileInfo>

#include "settings/datafile.h"
#include "settings/record.h"

std::optional<RgnFile> RgnFile::parse(const QByteArray& bytes, QString* error) {
    record::Reader r(bytes);
    auto fail = [&](const QString& why) -> std::optional<RgnFile> {
        if (error) *error = QStringLiteral("line %1: %2").arg(r.line()).arg(why);
        return std::nullopt;
    };
    auto n = r.int16();
    if (!n) return fail(r.error());
    if (*n < 0 || *n > kMaxPoints)
        return fail(QStringLiteral("point count %1 is outside 0..%2").arg(*n).arg(kMaxPoints));
    if (*n == 1 || *n == 2) return fail(QStringLiteral("%1 points form no outline").arg(*n));
    RgnFile f;
    f.n = *n;
    if (f.n == 0) return f;  // no shape; the one point that would follow is of no use
    f.points.reserve(static_cast<size_t>(f.n) + 1);
    for (int k = 0; k <= f.n; ++k) {
        auto x = r.int16();
        auto y = x ? r.int16() : std::nullopt;
        if (!x || !y) return fail(QStringLiteral("point %1: %2").arg(k).arg(r.error()));
        f.points.emplace_back(*x, *y);
    }
    return f;
}

QString RgnFile::locate(const QString& folder) {
    // Listed, not opened by name: on a case-insensitive file system "RGN.DAT" would open too.
    if (!record::listsFile(folder, QStringLiteral("rgn.dat"))) return {};
    QString path = folder + QStringLiteral("rgn.dat");
    return QFileInfo(path).isFile() ? path : QString();
}
