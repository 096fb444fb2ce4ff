#pragma once

#include "platform/services/reports.h"

namespace platform {

// Reports as lines on standard error, in the locale's encoding.
class StderrReports : public Reports {
  public:
    void report(const QString& file, const QString& what) override;
};

}  // namespace platform
