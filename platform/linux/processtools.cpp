#include "platform/linux/processtools.h"

#include <QProcess>
#include <QStandardPaths>

namespace platform {

bool ProcessTools::has(const QString& program) const {
    return !QStandardPaths::findExecutable(program).isEmpty();
}

bool ProcessTools::run(const QString& program, const QStringList& args) {
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty()) return false;
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(path, args);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

}  // namespace platform
