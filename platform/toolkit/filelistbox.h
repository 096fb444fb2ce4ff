#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "platform/toolkit/control.h"

namespace tk {

// The file list: the plain files of Path whose names match Pattern, sorted without case,
// hidden files (names starting with ".") left out. Pattern is a list of wildcard masks
// ("*", "?") separated by ";", matched without case; "*.*" matches every name, as on
// Windows. Empty masks match nothing, so an empty pattern lists no files. The folder is read
// when the list is first looked at after a change of path or pattern or a Refresh: a box
// given both at start (a hidden dialog's) reads its folder once, when shown.
class FileListBox : public Control {
  public:
    FileListBox(Control* container, QString name, int index = -1);

    const QString& Path() const { return path_; }
    // Ignored, returning false, when the path names no readable folder.
    bool setPath(const QString& p);
    const QString& Pattern() const { return pattern_; }
    void setPattern(const QString& p);
    const QStringList& files() const;
    int ListCount() const { return static_cast<int>(files().size()); }
    QString List(int i) const { return i >= 0 && i < ListCount() ? files()[i] : QString(); }
    int ListIndex() const { return listIndex_; }
    void setListIndex(int i);
    // Reads the folder again.
    void Refresh();

    // Whether a file name matches a ";"-separated mask list.
    static bool matches(const QString& fileName, const QString& pattern);

    std::function<void()> PathChange;
    std::function<void()> PatternChange;

    void copyFrom(const Control& other) override;

  private:
    QString path_;
    QString pattern_ = QStringLiteral("*.*");
    mutable QStringList files_;
    mutable bool listed_ = false;
    int listIndex_ = -1;
};

}  // namespace tk
