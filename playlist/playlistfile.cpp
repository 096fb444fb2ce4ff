#include "playlist/playlistfile.h"

#include <algorithm>

#include "settings/datafile.h"

namespace playlist {

ReadResult parse(const QByteArray& bytes) {
    ReadResult r;
    record::Reader in(bytes);
    // Read as 32 bits so that a count beyond the 16-bit range is refused with a clear reason
    // instead of failing as "not a number".
    auto last = in.int32();
    if (!last) {
        r.failed = true;
        r.error = QStringLiteral("line %1: the entry count: %2").arg(in.line()).arg(in.error());
        return r;
    }
    if (*last < -1) {
        r.failed = true;
        r.error = QStringLiteral("line 1: %1 is not a valid entry count").arg(*last);
        return r;
    }
    const int64_t promised = int64_t(*last) + 1;
    const int64_t wanted = std::min<int64_t>(promised, kMaxEntries);
    r.entries.reserve(static_cast<size_t>(std::min<int64_t>(wanted, bytes.size() / 6 + 1)));
    for (int64_t i = 0; i < wanted; ++i) {
        auto path = in.text();
        auto name = path ? in.text() : std::nullopt;
        if (!name) {
            r.error = QStringLiteral("line %1: %2; %3 of %4 entries read")
                          .arg(in.line())
                          .arg(in.error())
                          .arg(i)
                          .arg(promised);
            r.failed = r.entries.empty();
            return r;
        }
        r.entries.push_back({*path, *name});
    }
    if (promised > kMaxEntries)
        r.error = QStringLiteral("the file lists %1 entries; only the first %2 are kept")
                      .arg(promised)
                      .arg(kMaxEntries);
    return r;
}

ReadResult read(const QString& path) {
    QString why;
    auto bytes = record::readFile(path, &why);
    if (!bytes) {
        ReadResult r;
        r.failed = true;
        r.error = why;
        return r;
    }
    return parse(*bytes);
}

record::Writer build(const std::vector<Entry>& entries) {
    record::Writer w;
    w.number(static_cast<int64_t>(entries.size()) - 1);
    for (const Entry& e : entries) {
        w.text(e.path);
        w.text(e.name);
    }
    return w;
}

bool write(const QString& path, const std::vector<Entry>& entries, QString* error) {
    return build(entries).commit(path, error);
}

}  // namespace playlist
