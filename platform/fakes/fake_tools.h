#pragma once

#include "platform/services/toolrunner.h"

namespace platform {

// Tools a test makes installed or not; every run is recorded as "program arg arg...".
class FakeTools : public ToolRunner {
  public:
    bool has(const QString& program) const override { return installed.contains(program); }
    bool run(const QString& program, const QStringList& args) override {
        if (!has(program)) return false;
        runs << (QStringList{program} + args).join(QLatin1Char(' '));
        return true;
    }

    QStringList installed;
    QStringList runs;
};

}  // namespace platform
