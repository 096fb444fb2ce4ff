#include "tests/support/skin_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include "platform/fakes/fake_flash.h"
#include "settings/record.h"

namespace skintest {

QByteArray s2pBytes(const skin::SkinFile& s) {
    return s.records().bytes();
}

void writeBmp(const QString& path, int w, int h, QColor color) {
    QDir().mkpath(QFileInfo(path).path());
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(color);
    img.save(path, "BMP");
}

SkinDir::SkinDir(const QString& name) {
    s2p_ = dir_.path() + QLatin1Char('/') + name + QStringLiteral(".s2p");
    folder_ = dir_.path() + QLatin1Char('/') + name + QLatin1Char('/');
    QDir().mkpath(folder_);
}

void SkinDir::writeSkin(const skin::SkinFile& s) const {
    writeSkinBytes(s2pBytes(s));
}

void SkinDir::writeSkinBytes(const QByteArray& bytes) const {
    QFile f(s2p_);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

void SkinDir::picture(const QString& rel, int w, int h, QColor color) const {
    writeBmp(folder_ + rel, w, h, color);
}

void SkinDir::file(const QString& rel, const QByteArray& bytes) const {
    QDir().mkpath(QFileInfo(folder_ + rel).path());
    QFile f(folder_ + rel);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

void SkinDir::framePieces() const {
    // Piece sizes in pixels, by bitmap number: 1 panel, 2 left, 3 right, 4 top-left,
    // 5 top-right (the playlist column's width), 6 bottom, 7 bottom-right, 8 divider,
    // 9 column top, 10 column right, 11 column bottom-left, 12 column bottom-right.
    const int sizes[13][2] = {{0, 0},   {300, 20}, {6, 10},  {6, 10}, {200, 24}, {120, 24}, {30, 8},
                              {16, 16}, {4, 10},   {100, 6}, {5, 10}, {90, 7},   {6, 7}};
    for (int i = 1; i <= 12; ++i)
        picture(QStringLiteral("%1.bmp").arg(i), sizes[i][0], sizes[i][1],
                QColor::fromHsv(i * 25, 200, 200));
}

void SkinDir::smallSkinPictures() const {
    picture(QStringLiteral("BTN/1BTN1.bmp"), 20, 10);
    picture(QStringLiteral("BTN/1BTN2.bmp"), 21, 10);
    picture(QStringLiteral("BTN/1BTN3.bmp"), 22, 10);
    picture(QStringLiteral("BTN/2BTN1.bmp"), 30, 12);
    picture(QStringLiteral("BTN/2BTN2.bmp"), 31, 12);
    picture(QStringLiteral("BTN/2BTN3.bmp"), 32, 12);
    picture(QStringLiteral("PIC/1Pic.bmp"), 40, 30);
    picture(QStringLiteral("SCRG/1G.bmp"), 200, 10);
    picture(QStringLiteral("SCRG/1GV.bmp"), 8, 10);
    picture(QStringLiteral("SCRV/1V.bmp"), 10, 160);
    picture(QStringLiteral("SCRV/1VV.bmp"), 10, 6);
    framePieces();
}

Harness::Harness() {
    obh = std::make_unique<FrmOBH>(program);
}

Harness::~Harness() {
    obh.reset();
}

void Harness::writeDefaultSkin(const skin::SkinFile& s) const {
    const QString base = folder.path() + QStringLiteral("/skins/default");
    QDir().mkpath(base);
    QFile f(base + QStringLiteral(".s2p"));
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(s2pBytes(s));
    for (int i = 1; i <= 12; ++i) writeBmp(base + QStringLiteral("/%1.bmp").arg(i), 10 + i, 10 + i);
}

void Harness::addEntry(const QString& path) const {
    const int n = obh->List(1).ListCount();
    obh->List(0).AddItem(path);
    obh->List(1).AddItem(QStringLiteral("%1. %2").arg(n + 1).arg(QFileInfo(path).fileName()));
}

skin::SkinFile smallSkin() {
    skin::SkinFile s;
    s.width = 400;
    s.height = 300;
    s.buttons = {{QString::fromUtf8("Воспроизведение"), 300, 4200},
                 {QString::fromUtf8("Плэйлист"), 5400, 4200}};
    s.pictures = {{0x00112233, 1500, 600}};
    s.hSliders = {{600, 3900, 150, 3000, QString::fromUtf8("Перемотка")}};
    s.vSliders = {{5700, 600, 2400, 150, QString::fromUtf8("Прокрутка ПЛ")}};
    s.captions = {{QStringLiteral("Kvadrik"), 150, 30, QStringLiteral("DejaVu Sans"), true, false,
                   0x00FFFFFF}};
    s.textFields = {{QStringLiteral("00:00"), 4500, 3900, 900, 300, QStringLiteral("DejaVu Sans"),
                     false, false, 0x0000FF00, 0x00000000}};
    s.list = {QStringLiteral("DejaVu Sans"), false, true, 0x00C0C0C0, 0x00202020};
    s.splitX = 3000;
    s.splitY = 3000;
    return s;
}

}  // namespace skintest
