#include "app/programfolder.h"

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/services/reports.h"

namespace {

bool writable(const QString& dir) {
    return QFileInfo(dir).isDir() && ::access(QFile::encodeName(dir).constData(), W_OK) == 0;
}

// skins/ or icons/ of the data folder, seen from the configuration folder.
bool linkData(const QString& configDir, const QString& dataDir, const QString& name) {
    const QString link = configDir + QLatin1Char('/') + name;
    const QFileInfo fi(link);
    if (fi.exists() || fi.isSymLink()) return true;  // the user's own copy or an earlier link
    const QString target = dataDir + QLatin1Char('/') + name;
    if (!QFileInfo(target).isDir()) return true;
    return QFile::link(target, link);
}

}  // namespace

// An installed copy (share/kvadrik beside bin/) keeps to the user's folder even where its
// bin/ can be written (by root).
QString programFolder(const QString& exeDir, const QString& configDir, const QString& dataDir,
                      platform::Reports& reports) {
    const QString exe = QDir::cleanPath(exeDir);
    const bool installed = QFileInfo(exe + QStringLiteral("/../share/kvadrik")).isDir();
    return programFolder(exeDir, configDir, dataDir, writable(exe) && !installed, reports);
}

QString programFolder(const QString& exeDir, const QString& configDir, const QString& dataDir,
                      bool exeWritable, platform::Reports& reports) {
    const QString exe = QDir::cleanPath(exeDir);
    if (exeWritable) return exe;
    const QString cfg = QDir::cleanPath(configDir);
    if (!QDir().mkpath(cfg) || !writable(cfg)) {
        reports.report(cfg,
                       QStringLiteral("cannot write the settings folder; settings are not kept"));
        return exe;
    }
    const QString data = dataDir.isEmpty() ? exe : QDir::cleanPath(dataDir);
    for (const char* name : {"skins", "icons"})
        if (!linkData(cfg, data, QLatin1String(name)))
            reports.report(data + QLatin1Char('/') + QLatin1String(name),
                           QStringLiteral("cannot link it into ") + cfg);
    return cfg;
}

QString installedDataFolder(const QString& exeDir) {
    const QString beside = QDir::cleanPath(exeDir + QStringLiteral("/../share/kvadrik"));
    if (QFileInfo(beside).isDir()) return beside;
    return QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("kvadrik"),
                                  QStandardPaths::LocateDirectory);
}
