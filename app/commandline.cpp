#include "app/commandline.h"

#include <QDir>
#include <QFileInfo>

QString commandLineArgument(const QStringList& args, const QString& cwd) {
    const QString arg = args.join(QLatin1Char(' '));
    QString path = arg;
    if (path.startsWith(QLatin1Char('"'))) path = path.mid(1).chopped(path.size() > 1 ? 1 : 0);
    if (path.isEmpty() || QDir::isAbsolutePath(path)) return arg;
    const QFileInfo info(QDir(cwd), path);
    if (!info.isFile()) return arg;
    return info.absoluteFilePath();
}
