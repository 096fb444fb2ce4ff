#include "app/commandline.h"

#include <QDir>
#include <QFileInfo>

QStringList commandLineFiles(const QStringList& args, const QString& cwd) {
    if (args.size() < 2) return {};
    if (QFileInfo(QDir(cwd), commandLineArgument(args, cwd)).isFile()) return {};
    QStringList files;
    for (const QString& a : args) {
        const QFileInfo info(QDir(cwd), a);
        if (!info.isFile()) return {};
        files << info.absoluteFilePath();
    }
    return files;
}

QString commandLineArgument(const QStringList& args, const QString& cwd) {
    const QString arg = args.join(QLatin1Char(' '));
    QString path = arg;
    if (path.startsWith(QLatin1Char('"'))) path = path.mid(1).chopped(path.size() > 1 ? 1 : 0);
    if (path.isEmpty() || QDir::isAbsolutePath(path)) return arg;
    const QFileInfo info(QDir(cwd), path);
    if (!info.isFile()) return arg;
    return info.absoluteFilePath();
}
