// The skin loader and the resize pass on a maximal skin, in the toolkit layer (no Qt windows).
#include <benchmark/benchmark.h>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <cmath>
#include <cstdlib>

#include "settings/record.h"
#include "skin/frmobh.h"
#include "skinfile/skinfile.h"
#include "tests/support/skin_fixture.h"

namespace {

const QString kWords[] = {QStringLiteral("Воспроизведение"), QStringLiteral("Стоп"),
                          QStringLiteral("Пауза"), QStringLiteral("Плэйлист"),
                          QStringLiteral("Нет")};

void bmp(const QString& path, int w, int h) {
    QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(40, 80, 120));
    img.save(path, "BMP");
}

// 50 buttons, 15 pictures, 10 + 10 sliders, 50 captions, 10 text fields on an 800 x 600
// window, every picture present, and a 4000-point outline with rounded corners.
QString writeMaximalSkin(const QString& dir) {
    const QString folder = dir + QStringLiteral("/max/");
    record::Writer w;
    w.number(800);
    w.number(600);
    w.number(50);
    for (int i = 1; i <= 50; ++i) {
        w.text(kWords[i % 5]);
        w.number((i % 25) * 450 + 150);
        w.number(i <= 25 ? 8100 : 8550);
        bmp(folder + QStringLiteral("BTN/%1BTN1.bmp").arg(i), 24, 24);
        bmp(folder + QStringLiteral("BTN/%1BTN2.bmp").arg(i), 24, 24);
        bmp(folder + QStringLiteral("BTN/%1BTN3.bmp").arg(i), 24, 24);
    }
    w.number(15);
    for (int i = 1; i <= 15; ++i) {
        w.number(0x00303030);
        w.number(i * 700);
        w.number(i % 2 ? 600 : 7200);
        bmp(folder + QStringLiteral("PIC/%1Pic.bmp").arg(i), 30, 20);
    }
    for (const char* dirName : {"SCRG", "SCRV"}) {
        const bool h = dirName[3] == 'G';
        w.number(10);
        for (int i = 1; i <= 10; ++i) {
            w.number(h ? 300 + i * 150 : 11000 + i * 150);
            w.number(h ? 7600 + i * 30 : 900);
            w.number(h ? 150 : 5000);
            w.number(h ? 9000 : 150);
            w.text(i % 2 ? QStringLiteral("Перемотка") : QStringLiteral("Прокрутка ПЛ"));
            const QString base = folder + QLatin1String(dirName) + QLatin1Char('/');
            bmp(base + QStringLiteral("%1%2.bmp").arg(i).arg(h ? "G" : "V"), h ? 600 : 10,
                h ? 10 : 333);
            bmp(base + QStringLiteral("%1%2.bmp").arg(i).arg(h ? "GV" : "VV"), 10, 10);
        }
    }
    w.number(50);
    for (int i = 1; i <= 50; ++i) {
        w.text(QStringLiteral("Caption %1").arg(i));
        w.number((i % 10) * 1100);
        w.number(400 + (i / 10) * 200);
        w.text(QStringLiteral("DejaVu Sans"));
        w.number(i % 2);
        w.number(0);
        w.number(0x00FFFFFF);
    }
    w.number(10);
    for (int i = 1; i <= 10; ++i) {
        w.text(i == 1 ? QStringLiteral("00:00") : QStringLiteral("text"));
        w.number(i * 1000);
        w.number(7000);
        w.number(900);
        w.number(300);
        w.text(QStringLiteral("DejaVu Sans"));
        w.number(0);
        w.number(0);
        w.number(0x0000FF00);
        w.number(0);
    }
    w.text(QStringLiteral("DejaVu Sans"));
    w.number(0);
    w.number(0);
    w.number(0x00C0C0C0);
    w.number(0x00202020);
    w.number(6000);
    w.number(4500);
    const int sizes[13][2] = {{0, 0},    {800, 40}, {8, 20},  {8, 20}, {600, 30},
                              {200, 30}, {40, 12},  {20, 20}, {6, 20}, {180, 8},
                              {8, 20},   {180, 10}, {8, 10}};
    for (int n = 1; n <= 12; ++n)
        bmp(folder + QStringLiteral("%1.bmp").arg(n), sizes[n][0], sizes[n][1]);
    QFile f(dir + QStringLiteral("/max.s2p"));
    f.open(QIODevice::WriteOnly);
    f.write(w.bytes());
    f.close();

    // Rounded corners of radius 40 pixels, 1000 points to a corner.
    record::Writer r;
    r.number(4000);
    auto corner = [&](double cx, double cy, double from) {
        for (int k = 0; k < 1000; ++k) {
            const double a = from + (M_PI / 2) * k / 1000;
            r.number(std::lround(cx + 40 * std::cos(a)));
            r.number(std::lround(cy - 40 * std::sin(a)));
        }
    };
    corner(760, 40, 0);
    corner(40, 40, M_PI / 2);
    corner(40, 560, M_PI);
    corner(760, 560, 3 * M_PI / 2);
    r.number(0);
    r.number(0);
    QFile g(folder + QStringLiteral("rgn.dat"));
    g.open(QIODevice::WriteOnly);
    g.write(r.bytes());
    return dir + QStringLiteral("/max.s2p");
}

// The maximal skin with as many captions as the format's 16-bit count allows, spread over
// the window.
QString writeCaptionSkin(const QString& dir, const QString& maximal) {
    auto skin = skin::SkinFile::read(maximal);
    if (!skin) return {};
    skin->captions.clear();
    for (int i = 0; i < 32767; ++i) {
        skin::CaptionRec c;
        c.caption = QStringLiteral("c%1").arg(i);
        c.left = static_cast<int16_t>((i % 60) * 200);
        c.top = static_cast<int16_t>(300 + (i / 60) % 40 * 150);
        c.fontName = QStringLiteral("DejaVu Sans");
        c.foreColor = 0x00FFFFFF;
        skin->captions.push_back(c);
    }
    // The same pictures: the skin folder is a link to the maximal skin's.
    QFile::link(dir + QStringLiteral("/max"), dir + QStringLiteral("/captions"));
    const QString path = dir + QStringLiteral("/captions.s2p");
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(skin->records().bytes());
    return path;
}

// A skin window on fake services, and the skins it loads.
struct Bench {
    skintest::Harness h;
    std::unique_ptr<FrmOBH>& obh = h.obh;
    QString skin = writeMaximalSkin(h.folder.path());
    QString captionSkin = writeCaptionSkin(h.folder.path(), skin);
};

// Made on first use and destroyed with the application object, while its pictures can still go.
std::unique_ptr<Bench> theBench;

Bench& bench() {
    if (!theBench) {
        theBench = std::make_unique<Bench>();
        qAddPostRoutine([] { theBench.reset(); });
    }
    return *theBench;
}

void BM_sLoadMaximalSkin(benchmark::State& state) {
    Bench& b = bench();
    for (auto _ : state) b.obh->sLoad(b.skin);
    if (b.obh->nBtn != 50 || b.obh->shape.rgnN != 4000)
        state.SkipWithError("skin not loaded whole");
}
BENCHMARK(BM_sLoadMaximalSkin)->Unit(benchmark::kMillisecond);

// 32767 captions, the most the count allows: building and tearing down are linear in them.
void BM_sLoadSkinOfMostCaptions(benchmark::State& state) {
    Bench& b = bench();
    for (auto _ : state) b.obh->sLoad(b.captionSkin);
    if (b.obh->nLabel != 32767) state.SkipWithError("skin not loaded whole");
}
BENCHMARK(BM_sLoadSkinOfMostCaptions)->Unit(benchmark::kMillisecond);

// One change of width: the anchored layout of every element and the 4000-point outline.
void BM_ResizePassMaximalSkin(benchmark::State& state) {
    Bench& b = bench();
    b.obh->sLoad(b.skin);
    float w = b.obh->skinW;
    for (auto _ : state) {
        w = w == b.obh->skinW + 150 ? b.obh->skinW + 165 : b.obh->skinW + 150;
        b.obh->setWidth(w);
    }
    if (!b.obh->region()) state.SkipWithError("no outline");
}
BENCHMARK(BM_ResizePassMaximalSkin)->Unit(benchmark::kMicrosecond);

}  // namespace
