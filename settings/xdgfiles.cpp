#include "settings/xdgfiles.h"

namespace xdg {

namespace {

const QString kDefaults = QStringLiteral("[Default Applications]");
const QString kAdded = QStringLiteral("[Added Associations]");

// The escapes of a string value of a desktop entry.
QString stringValue(const QString& s) {
    QString out;
    for (QChar c : s) {
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

// One group of a key file as lines: the header's index and the end (the next header).
struct Group {
    qsizetype header = -1, end = -1;
};

Group findGroup(const QStringList& lines, const QString& name) {
    Group g;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString t = lines[i].trimmed();
        if (g.header < 0) {
            if (t == name) g.header = i;
        } else if (t.startsWith(QLatin1Char('['))) {
            g.end = i;
            return g;
        }
    }
    if (g.header >= 0) g.end = lines.size();
    return g;
}

// The line of `key` in the group, or -1.
qsizetype findKey(const QStringList& lines, const Group& g, const QString& key) {
    for (qsizetype i = g.header + 1; i < g.end; ++i) {
        const qsizetype eq = lines[i].indexOf(QLatin1Char('='));
        if (eq > 0 && lines[i].left(eq).trimmed() == key) return i;
    }
    return -1;
}

// A group left with no entries goes, with the blank lines before it.
void dropIfEmpty(QStringList& lines, const QString& name) {
    const Group g = findGroup(lines, name);
    for (qsizetype i = g.header + 1; i < g.end; ++i)
        if (!lines[i].trimmed().isEmpty()) return;
    qsizetype from = g.header;
    while (from > 0 && lines[from - 1].trimmed().isEmpty()) --from;
    lines.erase(lines.begin() + from, lines.begin() + g.end);
}

QStringList appsOf(const QString& line) {
    return line.mid(line.indexOf(QLatin1Char('=')) + 1)
        .trimmed()
        .split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

QString appsLine(const QString& key, const QStringList& apps) {
    return key + QLatin1Char('=') + apps.join(QLatin1Char(';')) + QLatin1Char(';');
}

// Rewrites the list of `key` in group `name` by `edit`; a list left empty loses its line,
// a missing group is made when the list is not empty.
template <typename Edit>
void editList(QStringList& lines, const QString& name, const QString& key, Edit edit) {
    Group g = findGroup(lines, name);
    const qsizetype at = g.header < 0 ? -1 : findKey(lines, g, key);
    QStringList apps = at < 0 ? QStringList() : appsOf(lines[at]);
    const QStringList before = apps;
    edit(apps);
    if (apps == before) return;
    if (at >= 0) {
        if (!apps.isEmpty()) {
            lines[at] = appsLine(key, apps);
            return;
        }
        lines.removeAt(at);
        dropIfEmpty(lines, name);
        return;
    }
    if (g.header < 0) {
        if (!lines.isEmpty() && !lines.back().trimmed().isEmpty()) lines << QString();
        lines << name;
        g = findGroup(lines, name);
    }
    // After the group's last non-blank line.
    qsizetype pos = g.end;
    while (pos > g.header + 1 && lines[pos - 1].trimmed().isEmpty()) --pos;
    lines.insert(pos, appsLine(key, apps));
}

QStringList linesOf(const QString& text) {
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    return lines;
}

QString textOf(const QStringList& lines) {
    return lines.isEmpty() ? QString() : lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// The characters that make a desktop entry's argument need quotes.
bool needsQuotes(const QString& arg) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    for (QChar c : arg)
        if (reserved.contains(c)) return true;
    return arg.isEmpty();
}

}  // namespace

// A plain path goes unquoted: the generic xdg-open of xdg-utils 1.1 takes the Exec line's
// first word as the program, quotes and all.
QString execLine(const QString& exe) {
    if (!needsQuotes(exe)) {
        QString value = stringValue(exe);
        value.replace(QLatin1Char('%'), QStringLiteral("%%"));
        return value + QStringLiteral(" %f");
    }
    QString quoted = QStringLiteral("\"");
    for (QChar c : exe) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    QString value = stringValue(quoted);
    value.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return value + QStringLiteral(" %f");
}

QString desktopEntry(const QString& exe, const QStringList& mimeTypes) {
    QString s = QStringLiteral(
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=Kvadrik\n"
        "GenericName=Flash movie player\n"
        "Comment=Plays Flash movies (SWF) in a skinned window\n"
        "Icon=kvadrik\n"
        "Terminal=false\n"
        "Categories=AudioVideo;Video;Player;\n");
    s += QStringLiteral("Exec=") + execLine(exe) + QLatin1Char('\n');
    if (!mimeTypes.isEmpty())
        s += QStringLiteral("MimeType=") + mimeTypes.join(QLatin1Char(';')) + QStringLiteral(";\n");
    return s;
}

QString setDefault(const QString& text, const QString& mimeType, const QString& desktopId) {
    QStringList lines = linesOf(text);
    const auto first = [&](QStringList& apps) {
        apps.removeAll(desktopId);
        apps.prepend(desktopId);
    };
    editList(lines, kDefaults, mimeType, first);
    editList(lines, kAdded, mimeType, first);
    return textOf(lines);
}

QString removeApp(const QString& text, const QString& mimeType, const QString& desktopId) {
    QStringList lines = linesOf(text);
    const auto drop = [&](QStringList& apps) { apps.removeAll(desktopId); };
    editList(lines, kDefaults, mimeType, drop);
    editList(lines, kAdded, mimeType, drop);
    return textOf(lines);
}

}  // namespace xdg
