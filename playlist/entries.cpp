#include "playlist/entries.h"

#include "platform/services/reports.h"
#include "platform/toolkit/listbox.h"

namespace playlist {

QString fileName(const QString& path) {
    const qsizetype cut =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

QString displayName(int entriesBefore, const QString& path) {
    return QString::number(entriesBefore + 1) + QStringLiteral(". ") + fileName(path);
}

QString refusal(const QString& path, int count) {
    if (path.contains(QLatin1Char('"')))
        return QStringLiteral("a path holding a double quote cannot be kept in a playlist");
    if (count >= kMaxEntries)
        return QStringLiteral("the playlist is full (%1 entries)").arg(kMaxEntries);
    return {};
}

bool append(tk::ListBox& paths, tk::ListBox& names, const QString& path,
            platform::Reports& reports) {
    const int count = names.ListCount();
    if (QString why = refusal(path, count); !why.isEmpty()) {
        reports.report(path, QStringLiteral("not added: ") + why);
        return false;
    }
    paths.AddItem(path);
    names.AddItem(displayName(count, path));
    return true;
}

int appendStored(tk::ListBox& paths, tk::ListBox& names, const std::vector<Entry>& entries,
                 const QString& from, platform::Reports& reports) {
    const int room = std::max(0, kMaxEntries - names.ListCount());
    const int n = static_cast<int>(std::min<size_t>(entries.size(), size_t(room)));
    for (int i = 0; i < n; ++i) {
        paths.AddItem(entries[size_t(i)].path);
        names.AddItem(entries[size_t(i)].name);
    }
    if (size_t(n) < entries.size())
        reports.report(from, QStringLiteral("%1 entries not added: a playlist holds at most %2")
                                 .arg(entries.size() - size_t(n))
                                 .arg(kMaxEntries));
    return n;
}

std::vector<Entry> entriesOf(const tk::ListBox& paths, const tk::ListBox& names) {
    std::vector<Entry> out;
    const int n = std::min(paths.ListCount(), names.ListCount());
    out.reserve(size_t(n));
    for (int i = 0; i < n; ++i) out.push_back({paths.List(i), names.List(i)});
    return out;
}

bool loadPlaylistFile(const QString& file, tk::ListBox& paths, tk::ListBox& names,
                      platform::Reports& reports) {
    ReadResult r = read(file);
    if (!r.complete()) reports.report(file, r.error);
    appendStored(paths, names, r.entries, file, reports);
    return r.complete();
}

}  // namespace playlist
