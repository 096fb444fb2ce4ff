#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Runs the desktop's helper programs (database updates), never through a shell.
class ToolRunner {
  public:
    virtual ~ToolRunner() = default;
    // Whether the program is installed (found on PATH).
    virtual bool has(const QString& program) const = 0;
    // Runs it with the arguments and waits; true when it ran and exited with 0.
    virtual bool run(const QString& program, const QStringList& args) = 0;
};

}  // namespace platform
