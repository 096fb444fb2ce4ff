#include "skinfile/skinfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "skinfile/picturepreload.h"

SkinFolder::SkinFolder(const QString& skinPath) : folder_(folderOf(skinPath)) {}

QString SkinFolder::folderOf(const QString& skinPath) {
    QString p = skinPath;
    p.chop(std::min<qsizetype>(4, p.size()));
    return p + QLatin1Char('/');
}

QString SkinFolder::resolveSkinFile(const QString& skinPath) {
    if (QFileInfo(skinPath).isFile() || !skinPath.contains(QLatin1Char('\\'))) return skinPath;
    QString p = skinPath;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QFileInfo(p).isFile() ? p : skinPath;
}

const QStringList& SkinFolder::entries(const QString& dir) {
    auto it = listings_.find(dir);
    if (it == listings_.end()) {
        QStringList names = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                QDir::NoDotAndDotDot);
        it = listings_.insert(dir, names);
    }
    return *it;
}

QString SkinFolder::resolveIn(const QString& dir, const QString& name) {
    const QStringList& names = entries(dir);
    if (names.contains(name)) return name;
    for (const QString& n : names)
        if (n.compare(name, Qt::CaseInsensitive) == 0) return n;
    return {};
}

QString SkinFolder::find(const QString& relative) {
    QString rel = relative;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The folder itself may differ in case from the skin file's name ("MySkin.s2p", "myskin/").
    QString base = folder_;
    base.chop(1);
    QString parent = QFileInfo(base).path();
    QString own = resolveIn(parent, QFileInfo(base).fileName());
    if (own.isEmpty()) return {};
    QString dir = parent == QLatin1String(".") && !base.startsWith(QLatin1String("./"))
                      ? own
                      : parent + QLatin1Char('/') + own;
    const QStringList parts = rel.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        QString found = resolveIn(dir, part);
        if (found.isEmpty()) return {};
        dir += QLatin1Char('/') + found;
    }
    return QFileInfo(dir).isFile() ? dir : QString();
}

tk::BoxPicture SkinFolder::picture(const QString& relative) {
    const QString file = find(relative);
    if (file.isEmpty()) return {};
    if (std::optional<tk::BoxPicture> ready = PicturePreload::instance().take(file)) return *ready;
    return PicturePreload::decode(file);
}
