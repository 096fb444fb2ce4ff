#pragma once

#include <QLoggingCategory>
#include <QString>
#include <QStringList>

// The font families Qt looked for while this lives. Qt logs each search of a font it has not
// loaded yet under "qt.text.font.match" ("family: <name> [...]"); this turns that on and keeps
// the lines. One at a time.
class FontRequests {
  public:
    FontRequests() {
        seen_ = &lines_;
        previous_ = qInstallMessageHandler(&FontRequests::keep);
        QLoggingCategory::setFilterRules(QStringLiteral("qt.text.font.match.debug=true"));
    }
    ~FontRequests() {
        QLoggingCategory::setFilterRules(QString());
        qInstallMessageHandler(previous_);
        seen_ = nullptr;
    }
    FontRequests(const FontRequests&) = delete;
    FontRequests& operator=(const FontRequests&) = delete;

    // True once Qt has looked for `family`.
    bool asked(const QString& family) const {
        const QString needle = QStringLiteral("family: ") + family + QStringLiteral(" [");
        for (const QString& l : lines_)
            if (l.contains(needle)) return true;
        return false;
    }

  private:
    static void keep(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (seen_ && context.category && QLatin1String(context.category) == "qt.text.font.match")
            seen_->append(text);
        else if (previous_)
            previous_(type, context, text);
    }

    static inline QStringList* seen_ = nullptr;
    static inline QtMessageHandler previous_ = nullptr;
    QStringList lines_;
};
