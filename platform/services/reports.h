#pragma once

#include <QString>

namespace platform {

// Where the program reports what went wrong with a file and what it did about it, one line
// a report: "kvadrik: <file>: <what>" on standard error in the program, kept in a list in
// tests. `file` names the file (a path, or a file name like "option.ini") the report is
// about; `what` says what happened, with no line break.
class Reports {
  public:
    virtual ~Reports() = default;
    virtual void report(const QString& file, const QString& what) = 0;
};

}  // namespace platform
