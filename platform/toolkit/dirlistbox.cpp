#include "platform/toolkit/dirlistbox.h"

#include <QDir>
#include <QFileInfo>

namespace tk {

DirListBox::DirListBox(Control* container, QString name, int index)
    : Control(Kind::DirListBox, container, std::move(name), index) {
    path_ = QDir::currentPath();
    Refresh();
}

bool DirListBox::setPath(const QString& p) {
    const QFileInfo fi(p);
    if (p.isEmpty() || !fi.isDir() || !fi.isReadable()) return false;
    const QString clean = QDir::cleanPath(fi.absoluteFilePath());
    if (clean == path_) return true;
    path_ = clean;
    Refresh();
    if (Change) Change();
    return true;
}

void DirListBox::Refresh() {
    rows_.clear();
    QStringList chain;
    for (QDir d(path_);;) {
        chain.prepend(d.absolutePath());
        if (d.isRoot() || !d.cdUp()) break;
    }
    rows_ = chain;
    pathRow_ = static_cast<int>(chain.size()) - 1;
    const QDir here(path_);
    QStringList subs =
        here.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& s : subs) rows_ << here.absoluteFilePath(s);
    changed(PropText | PropValue);
}

void DirListBox::userOpen(int i) {
    if (i >= 0 && i < ListCount()) setPath(rows_[i]);
}

void DirListBox::copyFrom(const Control& other) {
    Control::copyFrom(other);
}

}  // namespace tk
