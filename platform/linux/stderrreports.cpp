#include "platform/linux/stderrreports.h"

#include <cstdio>

namespace platform {

void StderrReports::report(const QString& file, const QString& what) {
    const QString line = QStringLiteral("kvadrik: %1: %2\n").arg(file, what);
    std::fputs(line.toLocal8Bit().constData(), stderr);
}

}  // namespace platform
