#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "platform/toolkit/control.h"

namespace tk {

// The drive list: the mounted file systems, root first, then the others by mount point.
// Drive is the chosen mount point; Change runs when it changes (by code or by the user).
class DriveListBox : public Control {
  public:
    DriveListBox(Control* container, QString name, int index = -1);

    const QString& Drive() const { return drive_; }
    // Accepts a listed mount point, or any path, which selects the file system holding it.
    void setDrive(const QString& d);
    const QStringList& drives() const { return drives_; }
    int ListCount() const { return static_cast<int>(drives_.size()); }
    QString List(int i) const { return i >= 0 && i < ListCount() ? drives_[i] : QString(); }
    // Reads the mounted file systems again.
    void Refresh();
    // The mounted file systems as this list shows them (from /proc/self/mounts).
    static QStringList mountedFileSystems();

    std::function<void()> Change;

    void copyFrom(const Control& other) override;

  private:
    QStringList drives_;
    QString drive_;
};

}  // namespace tk
