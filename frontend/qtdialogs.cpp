#include "frontend/qtdialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QStringList>

namespace frontend {

QStringList QtDialogs::qtFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList masks = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& m : masks) m = m.trimmed();
        if (masks.isEmpty()) continue;
        // "*.*" means every file on Windows, also names without a dot.
        for (QString& m : masks)
            if (m == QLatin1String("*.*")) m = QStringLiteral("*");
        out << parts[i].trimmed() + QStringLiteral(" (") + masks.join(QLatin1Char(' ')) +
                   QLatin1Char(')');
    }
    return out;
}

QString QtDialogs::openFile(const QString& filter, const QString& title) {
    QFileDialog d(nullptr, title);
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setFileMode(QFileDialog::ExistingFile);
    d.setNameFilters(qtFilters(filter));
    // Matching without case, as the Windows dialog does.
    d.setOption(QFileDialog::DontUseNativeDialog, false);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
    return d.selectedFiles().front();
}

QString QtDialogs::saveFile(const QString& filter, const QString& title) {
    QFileDialog d(nullptr, title);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setFileMode(QFileDialog::AnyFile);
    d.setNameFilters(qtFilters(filter));
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
    return d.selectedFiles().front();
}

QString QtDialogs::chooseFolder(const QString& start) {
    return QFileDialog::getExistingDirectory(nullptr, QString(), start);
}

std::optional<uint32_t> QtDialogs::chooseColor(uint32_t initial) {
    const QColor start(initial & 0xFF, (initial >> 8) & 0xFF, (initial >> 16) & 0xFF);
    const QColor c = QColorDialog::getColor(start);
    if (!c.isValid()) return std::nullopt;
    return static_cast<uint32_t>(c.red()) | (static_cast<uint32_t>(c.green()) << 8) |
           (static_cast<uint32_t>(c.blue()) << 16);
}

}  // namespace frontend
