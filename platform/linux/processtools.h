#pragma once

#include "platform/services/toolrunner.h"

namespace platform {

// The tools through QProcess: the program is looked up on PATH and started directly with its
// argument list, and given 60 seconds.
class ProcessTools : public ToolRunner {
  public:
    bool has(const QString& program) const override;
    bool run(const QString& program, const QStringList& args) override;
};

}  // namespace platform
