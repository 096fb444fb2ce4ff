#pragma once

#include "platform/services/filedialogs.h"

namespace frontend {

// The file and colour dialogs of Qt, modal over the program's windows.
class QtDialogs : public platform::FileDialogs {
  public:
    QString openFile(const QString& filter, const QString& title = {}) override;
    QString saveFile(const QString& filter, const QString& title = {}) override;
    QString chooseFolder(const QString& start) override;
    std::optional<uint32_t> chooseColor(uint32_t initial) override;

    // "desc|pattern|desc|pattern" as Qt's filter list ("desc (p1 p2)"). A pair without
    // a pattern is dropped.
    static QStringList qtFilters(const QString& filter);
};

}  // namespace frontend
