#pragma once

#include <QStringList>
#include <deque>
#include <vector>

#include "platform/services/filedialogs.h"

namespace platform {

// Dialogs that answer from queues a test fills; an empty queue answers as a cancel. Every
// call is recorded as "open|<filter>", "save|<filter>", "folder|<start>" or "color".
class FakeDialogs : public FileDialogs {
  public:
    QString openFile(const QString& filter, const QString&) override {
        calls << QStringLiteral("open|") + filter;
        return take(files);
    }
    QString saveFile(const QString& filter, const QString&) override {
        calls << QStringLiteral("save|") + filter;
        return take(files);
    }
    QString chooseFolder(const QString& start) override {
        calls << QStringLiteral("folder|") + start;
        return take(folders);
    }
    std::optional<uint32_t> chooseColor(uint32_t) override {
        calls << QStringLiteral("color");
        if (colors.empty()) return std::nullopt;
        auto c = colors.front();
        colors.pop_front();
        return c;
    }

    std::deque<QString> files;                   // answers of the file dialogs
    std::deque<QString> folders;                 // answers of the folder chooser
    std::deque<std::optional<uint32_t>> colors;  // answers of the colour dialog
    QStringList calls;

  private:
    static QString take(std::deque<QString>& q) {
        if (q.empty()) return {};
        QString s = q.front();
        q.pop_front();
        return s;
    }
};

}  // namespace platform
