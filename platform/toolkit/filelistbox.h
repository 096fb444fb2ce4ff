#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "platform/toolkit/control.h"

namespace tk {

// The file list: the plain files of Path whose names match Pattern, sorted without case,
// hidden files (names starting with ".") left out. Pattern is a list of wildcard masks
// ("*", "?") separated by ";", matched without case; "*.*" matches every name, as on
// Windows. Empty masks match nothing, so an empty pattern lists no files.
class FileListBox : public Control {
  public:
    FileListBox(Control* container, QString name, int index = -1);

    const QString& Path() const { return path_; }
    // Ignored, returning false, when the path names no readable folder.
    bool setPath(const QString& p);
    const QString& Pattern() const { return pattern_; }
    void setPattern(const QString& p);
    const QStringList& files() const { return files_; }
    int ListCount() const { return static_cast<int>(files_.size()); }
    QString List(int i) const { return i >= 0 && i < ListCount() ? files_[i] : QString(); }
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
    QStringList files_;
    int listIndex_ = -1;
};

}  // namespace tk
