#include "output.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>

#include "design.h"
#include "pictures.h"
#include "settings/record.h"

namespace skingen {

namespace {

record::Writer s2pItems(const skin::SkinFile& s) {
    record::Writer w;
    auto flag = [&](bool b) { w.number(b ? 1 : 0); };
    w.number(s.width);
    w.number(s.height);
    w.number(static_cast<int64_t>(s.buttons.size()));
    for (const auto& b : s.buttons) {
        w.text(b.cmd);
        w.number(b.left);
        w.number(b.top);
    }
    w.number(static_cast<int64_t>(s.pictures.size()));
    for (const auto& p : s.pictures) {
        w.number(p.backColor);
        w.number(p.left);
        w.number(p.top);
    }
    for (const auto* sl : {&s.hSliders, &s.vSliders}) {
        w.number(static_cast<int64_t>(sl->size()));
        for (const auto& r : *sl) {
            w.number(r.left);
            w.number(r.top);
            w.number(r.height);
            w.number(r.width);
            w.text(r.cmd);
        }
    }
    w.number(static_cast<int64_t>(s.captions.size()));
    for (const auto& c : s.captions) {
        w.text(c.caption);
        w.number(c.left);
        w.number(c.top);
        w.text(c.fontName);
        flag(c.bold);
        flag(c.italic);
        w.number(c.foreColor);
    }
    w.number(static_cast<int64_t>(s.textFields.size()));
    for (const auto& t : s.textFields) {
        w.text(t.text);
        w.number(t.left);
        w.number(t.top);
        w.number(t.width);
        w.number(t.height);
        w.text(t.fontName);
        flag(t.bold);
        flag(t.italic);
        w.number(t.foreColor);
        w.number(t.backColor);
    }
    w.text(s.list.fontName);
    flag(s.list.bold);
    flag(s.list.italic);
    w.number(s.list.foreColor);
    w.number(s.list.backColor);
    w.number(s.splitX);
    w.number(s.splitY);
    return w;
}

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
    if (!s2pItems(s2p()).commit(skins + QStringLiteral("default.s2p"), error)) return false;
    if (!rgnItems().commit(folder + QStringLiteral("rgn.dat"), error)) return false;
    for (const auto& [name, img] : skinPictures())
        if (!save(folder + name, img.convertToFormat(QImage::Format_RGB888), "bmp", error))
            return false;
    for (const auto& [name, img] : fileIcons())
        if (!save(root + QStringLiteral("/icons/") + name, img, "ico", error)) return false;
    return true;
}

}  // namespace skingen
