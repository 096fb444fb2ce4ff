#include "platform/toolkit/dirlistbox.h"

#include <QDir>

#include "platform/toolkit/folderpath.h"

namespace tk {

DirListBox::DirListBox(Control* container, QString name, int index)
    : Control(Kind::DirListBox, container, std::move(name), index) {
    path_ = QDir::currentPath();
    Refresh();
}

bool DirListBox::setPath(const QString& p) {
    const auto [ok, moved] = moveToFolder(path_, p);
    if (moved) {
        Refresh();
        if (Change) Change();
    }
    return ok;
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
