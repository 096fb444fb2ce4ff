#include "platform/linux/stderrreports.h"

#include <cstdio>

namespace platform {

void StderrReports::report(const QString& file, const QString& what) {
    // Paths may hold line ends and control characters; the report stays one line.
    QString line = QStringLiteral("kvadrik: %1: %2").arg(file, what);
    for (QChar& c : line)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = QLatin1Char('?');
    line += QLatin1Char('\n');
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

}  // namespace platform
