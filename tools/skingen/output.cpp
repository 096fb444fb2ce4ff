#include "output.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>

#include "design.h"
#include "pictures.h"
#include "settings/record.h"

namespace skingen {

namespace {

record::Writer rgnItems() {
    const std::vector<QPoint> pts = outline();
    record::Writer w;
    w.number(static_cast<int64_t>(pts.size()) - 1);
    for (QPoint p : pts) {
        w.number(p.x());
        w.number(p.y());
    }
    return w;
}

bool save(const QString& path, const QImage& img, const char* format, QString* error) {
    if (!QDir().mkpath(QFileInfo(path).path())) {
        *error = QStringLiteral("cannot create the folder of %1").arg(path);
        return false;
    }
    QImageWriter out(path, format);
    if (!out.write(img)) {
        *error = QStringLiteral("%1: %2").arg(path, out.errorString());
        return false;
    }
    return true;
}

}  // namespace

bool writeAll(const QString& root, QString* error) {
    const QString skins = root + QStringLiteral("/skins/");
    const QString folder = skins + QStringLiteral("default/");
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("cannot create %1").arg(folder);
        return false;
    }
    if (!s2p().records().commit(skins + QStringLiteral("default.s2p"), error)) return false;
    if (!rgnItems().commit(folder + QStringLiteral("rgn.dat"), error)) return false;
    for (const auto& [name, img] : skinPictures())
        if (!save(folder + name, img.convertToFormat(QImage::Format_RGB888), "bmp", error))
            return false;
    for (const auto& [name, img] : fileIcons())
        if (!save(root + QStringLiteral("/icons/") + name, img, "ico", error)) return false;
    return true;
}

}  // namespace skingen
