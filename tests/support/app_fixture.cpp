#include "tests/support/app_fixture.h"

#include <QDir>
#include <QFile>

#include "playlist/entries.h"
#include "tests/support/skin_fixture.h"

namespace coretest {

namespace {

skin::SkinFile testSkin() {
    skin::SkinFile s = skintest::smallSkin();
    s.hSliders.push_back({600, 3600, 150, 1500, QString::fromUtf8("Громкость")});
    return s;
}

void writeSkinAt(const QString& s2p) {
    QFile f(s2p);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(skintest::s2pBytes(testSkin()));
    const QString pics = s2p.left(s2p.size() - 4) + QLatin1Char('/');
    const int sizes[13][2] = {{0, 0},   {300, 20}, {6, 10},  {6, 10}, {200, 24}, {120, 24}, {30, 8},
                              {16, 16}, {4, 10},   {100, 6}, {5, 10}, {90, 7},   {6, 7}};
    for (int i = 1; i <= 12; ++i)
        skintest::writeBmp(pics + QStringLiteral("%1.bmp").arg(i), sizes[i][0], sizes[i][1]);
    const struct {
        const char* name;
        int w, h;
    } pictures[] = {{"BTN/1BTN1.bmp", 20, 10}, {"BTN/1BTN2.bmp", 20, 10}, {"BTN/1BTN3.bmp", 20, 10},
                    {"BTN/2BTN1.bmp", 30, 12}, {"BTN/2BTN2.bmp", 30, 12}, {"BTN/2BTN3.bmp", 30, 12},
                    {"PIC/1Pic.bmp", 40, 30},  {"SCRG/1G.bmp", 200, 10},  {"SCRG/1GV.bmp", 8, 10},
                    {"SCRG/2G.bmp", 100, 10},  {"SCRG/2GV.bmp", 10, 10},  {"SCRV/1V.bmp", 10, 160},
                    {"SCRV/1VV.bmp", 10, 6}};
    for (const auto& p : pictures) skintest::writeBmp(pics + QLatin1String(p.name), p.w, p.h);
}

}  // namespace

App::App() : FakeServices(platform::AudioLevel{30000, 60000}) {
    QDir().mkpath(folder.path() + QStringLiteral("/skins"));
    writeSkinAt(folder.path() + QStringLiteral("/skins/default.s2p"));
    app = std::make_unique<Application>(services(), folder.path());
}

App::~App() {
    app.reset();
}

QString App::writeSkin(const QString& name) const {
    const QString p = path(name + QStringLiteral(".s2p"));
    writeSkinAt(p);
    return p;
}

QString App::file(const QString& name, const QByteArray& bytes) const {
    QFile f(path(name));
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    return path(name);
}

QByteArray App::read(const QString& name) const {
    QFile f(path(name));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void App::start(const QString& arg, const QStringList& files) {
    app->start(arg, files);
}

void App::addEntries(const QStringList& list) {
    for (const QString& p : list) playlist::append(obh().List(0), obh().List(1), p, reports);
}

}  // namespace coretest
