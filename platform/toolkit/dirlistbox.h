#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "platform/toolkit/control.h"

namespace tk {

// The folder tree list: the folders from the root down to Path, then Path's subfolders
// (not hidden ones), sorted without case. Path is an absolute folder; Change runs when it
// changes, by code or when the user opens a row.
class DirListBox : public Control {
  public:
    DirListBox(Control* container, QString name, int index = -1);

    const QString& Path() const { return path_; }
    // Ignored, returning false, when the path names no readable folder.
    bool setPath(const QString& p);
    // Rows: ancestors (root first, Path last), then the subfolders of Path, as full paths.
    const QStringList& rows() const { return rows_; }
    int ListCount() const { return static_cast<int>(rows_.size()); }
    QString List(int i) const { return i >= 0 && i < ListCount() ? rows_[i] : QString(); }
    int pathRow() const { return pathRow_; }  // the row that is Path
    // The user opened row i (a double click): Path goes there.
    void userOpen(int i);
    void Refresh();

    std::function<void()> Change;

    void copyFrom(const Control& other) override;

  private:
    QString path_;
    QStringList rows_;
    int pathRow_ = -1;
};

}  // namespace tk
