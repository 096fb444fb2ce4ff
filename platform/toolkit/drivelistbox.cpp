#include "platform/toolkit/drivelistbox.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>

namespace tk {

namespace {

// Pseudo file systems are not drives a user keeps movies on.
bool pseudo(const QByteArray& type) {
    static const QList<QByteArray> skip = {
        "proc",       "sysfs",    "devtmpfs",  "devpts",   "cgroup",      "cgroup2",
        "securityfs", "pstore",   "debugfs",   "tracefs",  "mqueue",      "hugetlbfs",
        "bpf",        "configfs", "fusectl",   "autofs",   "binfmt_misc", "rpc_pipefs",
        "nsfs",       "efivarfs", "selinuxfs", "squashfs", "overlay_tmp"};
    return skip.contains(type);
}

}  // namespace

DriveListBox::DriveListBox(Control* container, QString name, int index)
    : Control(Kind::DriveListBox, container, std::move(name), index) {
    Refresh();
    drive_ = drives_.isEmpty() ? QStringLiteral("/") : drives_.front();
}

QStringList DriveListBox::mountedFileSystems() {
    QStringList out{QStringLiteral("/")};
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes()) {
        const QString root = s.rootPath();
        if (root == QLatin1String("/") || pseudo(s.fileSystemType())) continue;
        if (root.startsWith(QLatin1String("/proc")) || root.startsWith(QLatin1String("/sys")) ||
            root.startsWith(QLatin1String("/dev")) || root.startsWith(QLatin1String("/run/")))
            continue;
        if (!out.contains(root)) out << root;
    }
    std::sort(out.begin() + 1, out.end());
    return out;
}

void DriveListBox::Refresh() {
    drives_ = mountedFileSystems();
    changed(PropText);
}

void DriveListBox::setDrive(const QString& d) {
    // The file system holding the path: the longest listed mount point that contains it.
    const QString path = QDir::cleanPath(d);
    QString best;
    for (const QString& m : drives_) {
        const bool holds =
            m == QLatin1String("/") || path == m || path.startsWith(m + QLatin1Char('/'));
        if (holds && m.size() > best.size()) best = m;
    }
    if (best.isEmpty() || best == drive_) return;
    drive_ = best;
    changed(PropValue);
    if (Change) Change();
}

void DriveListBox::copyFrom(const Control& other) {
    Control::copyFrom(other);
}

}  // namespace tk
