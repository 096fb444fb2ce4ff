#include "ia_fixture.h"

#include <QDir>
#include <QFile>

#include "playlist/entries.h"
#include "tests/support/skin_fixture.h"

namespace iatest {

skin::SkinFile skinFile(const SkinSpec& spec) {
    skin::SkinFile s;
    s.width = 400;
    s.height = 300;
    for (int i = 0; i < spec.buttons.size(); ++i)
        s.buttons.push_back({spec.buttons[i], static_cast<int16_t>(300 + 450 * (i % 10)),
                             static_cast<int16_t>(300 + 300 * (i / 10))});
    s.hSliders = spec.hSliders;
    s.vSliders = spec.vSliders;
    s.list = {QStringLiteral("DejaVu Sans"), false, false, 0x00C0C0C0, 0x00202020};
    s.splitX = 6000;
    s.splitY = 4500;
    return s;
}

namespace {

void writeSkin(const QString& s2p, const SkinSpec& spec) {
    QFile f(s2p);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(skintest::s2pBytes(skinFile(spec)));
    const QString pics = s2p.left(s2p.size() - 4) + QLatin1Char('/');
    auto bmp = [&](const QString& rel, int w, int h, QColor c) {
        skintest::writeBmp(pics + rel, w, h, c);
    };
    const int frame[13][2] = {{0, 0},   {300, 20}, {6, 10},  {6, 10}, {200, 24}, {120, 24}, {30, 8},
                              {16, 16}, {4, 10},   {100, 6}, {5, 10}, {90, 7},   {6, 7}};
    for (int i = 1; i <= 12; ++i)
        bmp(QStringLiteral("%1.bmp").arg(i), frame[i][0], frame[i][1], Qt::darkGray);
    for (int i = 1; i <= spec.buttons.size(); ++i) {
        bmp(QStringLiteral("BTN/%1BTN1.bmp").arg(i), 20, 14, Qt::gray);
        bmp(QStringLiteral("BTN/%1BTN2.bmp").arg(i), 20, 14, Qt::yellow);
        bmp(QStringLiteral("BTN/%1BTN3.bmp").arg(i), 20, 14, Qt::red);
    }
    for (size_t i = 1; i <= spec.hSliders.size(); ++i) {
        bmp(QStringLiteral("SCRG/%1G.bmp").arg(i), 100, 10, Qt::blue);
        bmp(QStringLiteral("SCRG/%1GV.bmp").arg(i), spec.hThumbW, spec.hThumbH, Qt::green);
    }
    for (size_t i = 1; i <= spec.vSliders.size(); ++i) {
        bmp(QStringLiteral("SCRV/%1V.bmp").arg(i), 10, 100, Qt::blue);
        bmp(QStringLiteral("SCRV/%1VV.bmp").arg(i), spec.vThumbW, spec.vThumbH, Qt::green);
    }
}

}  // namespace

Player::Player(const SkinSpec& spec) {
    QDir().mkpath(folder.path() + QStringLiteral("/skins"));
    writeSkin(folder.path() + QStringLiteral("/skins/default.s2p"), spec);
    app = std::make_unique<Application>(services(), folder.path());
    app->start(QString());
}

Player::~Player() {
    app.reset();
}

void Player::addEntries(const QStringList& paths) {
    for (const QString& p : paths) playlist::append(obh().List(0), obh().List(1), p, reports);
}

int Player::picture(int i) {
    const qint64 shown = obh().BTN(i).Picture().cacheKey();
    if (shown == obh().BTN1(i).Picture().cacheKey()) return 1;
    if (shown == obh().BTN2(i).Picture().cacheKey()) return 2;
    if (shown == obh().BTN3(i).Picture().cacheKey()) return 3;
    return 0;
}

std::string Player::pictures() {
    std::string s;
    for (int i = 1; i <= obh().nBtn; ++i) s += static_cast<char>('0' + picture(i));
    return s;
}

void Player::press(tk::Control& c, float x, float y, int button) {
    tk::Toolkit::instance().mouseDown(c, button, 0, x, y);
}

void Player::move(tk::Control& c, float x, float y, int buttons) {
    tk::Toolkit::instance().mouseMove(c, buttons, 0, x, y);
}

void Player::release(tk::Control& c, float x, float y, int button) {
    tk::Toolkit::instance().mouseUp(c, button, 0, x, y);
}

void Player::click(tk::Control& c) {
    move(c);
    press(c);
    release(c);
}

}  // namespace iatest
