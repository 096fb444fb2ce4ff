#include "platform/toolkit/filelistbox.h"

#include <QDir>
#include <QFileInfo>

#include "platform/toolkit/folderpath.h"

namespace tk {

namespace {

// Wildcard match of a whole name: "*" any run, "?" one character; case ignored.
bool wild(QStringView mask, QStringView name) {
    qsizetype m = 0, n = 0, star = -1, mark = 0;
    while (n < name.size()) {
        if (m < mask.size() &&
            (mask[m] == QLatin1Char('?') || mask[m].toCaseFolded() == name[n].toCaseFolded())) {
            ++m;
            ++n;
        } else if (m < mask.size() && mask[m] == QLatin1Char('*')) {
            star = m++;
            mark = n;
        } else if (star >= 0) {
            m = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == QLatin1Char('*')) ++m;
    return m == mask.size();
}

}  // namespace

FileListBox::FileListBox(Control* container, QString name, int index)
    : Control(Kind::FileListBox, container, std::move(name), index) {
    path_ = QDir::currentPath();
    Refresh();
}

bool FileListBox::matches(const QString& fileName, const QString& pattern) {
    for (const QString& raw : pattern.split(QLatin1Char(';'))) {
        const QString mask = raw.trimmed();
        if (mask.isEmpty()) continue;
        if (mask == QLatin1String("*.*") || mask == QLatin1String("*")) return true;
        if (wild(mask, fileName)) return true;
    }
    return false;
}

bool FileListBox::setPath(const QString& p) {
    const auto [ok, moved] = moveToFolder(path_, p);
    if (moved) {
        Refresh();
        if (PathChange) PathChange();
    }
    return ok;
}

void FileListBox::setPattern(const QString& p) {
    if (p == pattern_) return;
    pattern_ = p;
    Refresh();
    if (PatternChange) PatternChange();
}

void FileListBox::Refresh() {
    files_.clear();
    listed_ = false;
    listIndex_ = -1;
    changed(PropText | PropValue);
}

const QStringList& FileListBox::files() const {
    if (listed_) return files_;
    listed_ = true;
    // QDir::Files without QDir::Hidden leaves out names starting with ".".
    const QStringList all = QDir(path_).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& f : all)
        if (matches(f, pattern_)) files_ << f;
    return files_;
}

void FileListBox::setListIndex(int i) {
    if (i < -1 || i >= ListCount() || i == listIndex_) return;
    listIndex_ = i;
    changed(PropValue);
    if (Click) Click();
}

void FileListBox::copyFrom(const Control& other) {
    Control::copyFrom(other);
    if (other.kind() != Kind::FileListBox) return;
    const auto& o = static_cast<const FileListBox&>(other);
    pattern_ = o.pattern_;
    path_ = o.path_;
    Refresh();
}

}  // namespace tk
