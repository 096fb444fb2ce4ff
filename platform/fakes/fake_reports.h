#pragma once

#include <QStringList>

#include "platform/services/reports.h"

namespace platform {

// Keeps every report as the line the program would write, without the "kvadrik: " prefix:
// "<file>: <what>".
class FakeReports : public Reports {
  public:
    void report(const QString& file, const QString& what) override {
        lines << file + QStringLiteral(": ") + what;
    }
    // The lines so far, one per line break, as standard error would have held them.
    std::string text() const {
        return lines.isEmpty() ? std::string() : (lines.join('\n') + '\n').toStdString();
    }
    QStringList lines;
};

}  // namespace platform
